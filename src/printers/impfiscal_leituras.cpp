// Readings: variables, dates, grand total, open-document flags, serial and caixa numbers,
// payment forms, non-fiscal totalizers, coupon number, the management-report table, paper.
#include "common/calendario.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"

using namespace camada;

namespace {

// The BemaFI32 readings that the printer may not answer at once: up to four calls a second
// apart while the library answers 0.
bool chameComRepeticao(const ChamadaBemaFI32& chamada) {
    for (int vez = 1;; ++vez) {
        if (!ChameBemaFI32(chamada)) return false;
        if (iRetorno != 0 || vez == 4) return true;
        Pausa(1000);
    }
}

QString dataDDMMAA(const QString& ddmmaa) { return AjusteDataAnoDoisDigitos(ddmmaa.left(6)); }

// A movement date answered DDMMYY: "000000" is a day with no movement; anything but six digits
// of a valid date is an answer cut or garbled.
uint16_t dataMovimentoDDMMAA(const QString& resposta, QString& data) {
    data.clear();
    const QString t = resposta.trimmed();
    if (t == QLatin1String("000000")) return ResultadoECF::DataNaoInformada;
    if (t.size() != 6) return ResultadoECF::ErroComunicacao;
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return ResultadoECF::ErroComunicacao;
    const QString d = dataDDMMAA(t);
    if (!DataValida(d)) return ResultadoECF::ErroComunicacao;
    data = d;
    return 0;
}

QString dataComBarras(const QString& ddmmaa) {
    return AjusteData(ddmmaa.left(2) + '/' + ddmmaa.mid(2, 2) + '/' + ddmmaa.mid(4, 2));
}

// The MP-20 FI variables of fixed width: a reply of another width, or none, answers another
// command or was cut. A variable not listed answers any text, or nothing when the printer keeps
// none.
struct FormatoVariavelMP20 {
    const char* nome;
    int largura;
    bool soDigitos;
};
constexpr FormatoVariavelMP20 FormatosVariaveisMP20[] = {
    {"03", 18, true}, {"14", 4, true},  {"17", 1, false}, {"23", 12, true},
    {"26", 12, true}, {"27", 6, true}, {"28", 3, true},  {"29", 2, false},
};

// The fiscal flags of an MP-20 FI printer (variable "17"); false when unreadable.
bool flagsMP20(uint16_t porta, uint8_t& flags, uint16_t& resultado) {
    QString resposta;
    resultado = ImpFiscal_LeVariavel(porta, "17", resposta);
    flags = resultado == 0 ? uint8_t(Codec::paraByte(resposta[0])) : 0;
    return resultado == 0;
}

// The state bytes of the MFD printer, the printer reset first unless the MP4200 is in use.
uint16_t estadoMFD(bool& documento, bool& cupom) {
    documento = cupom = false;
    int ack = 0, st1 = 0, st2 = 0;
    if (const uint16_t r = EstadoImpressoraMFD(ack, st1, st2)) return r;
    if (ack == 6) {
        documento = st1 & 2;
        cupom = documento && !(st2 & 4);
    }
    return 0;
}

// A report table answer: counter (4 characters) and name per comma-separated entry.
struct EntradaRelatorio {
    int posicao;
    QString contador, nome;
};

QList<EntradaRelatorio> relatoriosMFD(const QByteArray& buffer) {
    QList<EntradaRelatorio> r;
    const QStringList entradas = Codec::deWin1252(buffer).split(',');
    for (int i = 0; i < entradas.size(); ++i)
        r << EntradaRelatorio{i + 1, entradas[i].left(4), UpperCaseSemAcentos(entradas[i].mid(4).trimmed())};
    return r;
}

}  // namespace

uint16_t ImpFiscal_LeVariavel(uint16_t porta, const QString& variavel, QString& retorno) {
    retorno.clear();
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.LeVariavel(porta, variavel, retorno); });
    if (modelo() == MP20) {
        OpcoesMP20 o;
        o.apagueStatus = false;
        o.resposta = RespostaMP20::DadosMantido;
        o.analise = false;
        for (const FormatoVariavelMP20& f : FormatosVariaveisMP20) {
            if (variavel != QLatin1String(f.nome)) continue;
            o.largura = f.largura;
            o.soDigitos = f.soDigitos;
        }
        return CicloMP20(porta, comandoMP20("35", {variavel}), retorno, o);
    }
    if (modelo() != MFD) return 0;
    if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
    const QString nome = variavel.trimmed().toUpper();
    if (nome == "DATA" || nome == "HORA") {
        QByteArray data = brancos(6), hora = brancos(6);
        if (!chameComRepeticao([&](BibliotecaBemaFI32& b) { return b.DataHoraImpressora(data, hora); }))
            return ResultadoECF::ExcecaoBiblioteca;
        QString mensagem;
        const uint16_t r = Analisa_iRetorno(iRetorno, mensagem);
        const QString d = Codec::deWin1252(data), h = Codec::deWin1252(hora);
        retorno = nome == "DATA" ? dataComBarras(d) : AjusteHoraDigitada(h.left(2) + ':' + h.mid(2, 2) + ':' + h.mid(4, 2));
        return r;
    }
    if (TextoToInteiro(nome) != 0) return 0;
    const bool mp25 = frmMain().ECF_BematechMP25;
    QByteArray serie = brancos(mp25 ? 15 : 20);
    if (!chameComRepeticao([&](BibliotecaBemaFI32& b) { return mp25 ? b.NumeroSerie(serie) : b.NumeroSerieMFD(serie); }))
        return ResultadoECF::ExcecaoBiblioteca;
    QString mensagem;
    const uint16_t r = Analisa_iRetorno(iRetorno, mensagem);
    retorno = TireCaracteresInvalidos(Codec::deWin1252(serie)).trimmed();
    return r;
}

uint16_t ImpFiscal_DataHoraReducao(uint16_t porta, QString& data) {
    data.clear();
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.DataHoraReducao(porta, data); });
    if (modelo() == MP20) {
        QString resposta;
        const uint16_t r = ImpFiscal_LeVariavel(porta, "26", resposta);
        if (r != 0) return r;
        data = dataDDMMAA(resposta);
        return 0;
    }
    if (modelo() == MFD) {
        QByteArray d = brancos(6), h = brancos(6);
        if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.DataHoraReducao(d, h); }))
            return ResultadoECF::ExcecaoBiblioteca;
        QString mensagem;
        const uint16_t r = Analisa_iRetorno(iRetorno, mensagem);
        data = dataComBarras(Codec::deWin1252(d));
        return r;
    }
    return 0;
}

int32_t ReturnNumeroDoCaixa(uint16_t porta) {
    if (em({16, 23, 25, 27, 28})) {
        QString resposta;
        const uint16_t r = viaDriver(ResultadoECF::PortaNaoAberta,
                                     [&](DriverECF& d) { return d.LeVariavel(porta, "NUMERO_CAIXA", resposta); });
        return r == 0 ? TextoToInteiro(resposta) : 0;
    }
    if (modelo() == MP20) {
        QString resposta;
        return ImpFiscal_LeVariavel(porta, "14", resposta) == 0 ? TextoToInteiro(resposta) : 0;
    }
    if (modelo() == MFD) {
        if (!OpenCom(porta)) return 0;
        QByteArray caixa = brancos(4);
        if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.NumeroCaixa(caixa); })) return 0;
        const int32_t n = TextoToInteiro(texto(caixa));
        return n > 0 ? n : 0;
    }
    return 0;
}

uint16_t ImpFiscal_NumeroReducoes(uint16_t porta, int32_t& reducoes) {
    reducoes = -1;
    if (em({15, 16, 23, 25, 27, 28}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.NumeroReducoes(porta, reducoes); });
    if (modelo() == MFD) {
        QByteArray buffer = brancos(4);
        if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.NumeroReducoes(buffer); }))
            return ResultadoECF::ExcecaoBiblioteca;
        const int32_t n = TextoToInteiro(texto(buffer));
        if (n >= 1) {
            reducoes = n;
            return 0;
        }
    }
    return ResultadoECF::ErroComunicacao;
}

uint16_t ImpFiscal_DataMovimento(uint16_t porta, QString& data) {
    data.clear();
    if (em({15, 16, 23, 25, 27, 28})) {
        const uint16_t r = viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.DataMovimento(porta, data); });
        // Whatever a driver answers, a success carries a date.
        if (r == 0 && DataValida(data) && data.size() == 10) return 0;
        data.clear();
        return r != 0 ? r : ResultadoECF::ParametroInvalido;
    }
    if (modelo() == MP20) {
        QString resposta;
        if (const uint16_t r = ImpFiscal_LeVariavel(porta, "27", resposta)) return r;
        return dataMovimentoDDMMAA(resposta, data);
    }
    if (modelo() == MFD) {
        QByteArray buffer = brancos(6);
        if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.DataMovimento(buffer); }))
            return ResultadoECF::ExcecaoBiblioteca;
        if (iRetorno != 1) return ResultadoECF::ErroComunicacao;
        return dataMovimentoDDMMAA(texto(buffer), data);
    }
    // Models 2, 5, 7, 8, 9, 10 and 12 have no such reading, nor has a station without a driver.
    return ResultadoECF::DataNaoInformada;
}

uint16_t ImpFiscal_LeGrandeTotal(uint16_t porta, Valor& total) {
    total = Valor();
    if (comDriver()) {
        const uint16_t r = viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.GrandeTotal(total); });
        if (r != 0) total = Valor();
        return r;
    }
    if (modelo() == MP20) {
        QString resposta;
        if (const uint16_t r = ImpFiscal_LeVariavel(porta, "03", resposta)) return r;
        total = TextoToValor(resposta.left(resposta.size() - 2) + ',' + resposta.right(2));
        return 0;
    }
    if (modelo() == MFD) {
        QByteArray buffer = brancos(18);
        if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.GrandeTotal(buffer); }))
            return ResultadoECF::ExcecaoBiblioteca;
        if (iRetorno != 1) return ResultadoECF::ErroComunicacao;
        const Valor lido = TextoToValor(texto(buffer));
        // The library counts cents.
        total = lido.bruto() > 0 ? lido.vezes(Valor::deBruto(100)) : lido;
        return 0;
    }
    return ResultadoECF::PortaNaoAberta;
}

uint16_t ImpFiscal_ReducaoZPendente(uint16_t porta, bool& pendente) {
    pendente = false;
    if (comDriver()) return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.ReducaoZPendente(porta, pendente); });
    if (modelo() == MP20) {
        uint8_t flags = 0;
        uint16_t r = 0;
        if (flagsMP20(porta, flags, r)) pendente = flags & 8;
        return r;
    }
    if (modelo() == MFD) {
        QByteArray buffer = brancos(6);
        if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.DataMovimento(buffer); }))
            return ResultadoECF::ExcecaoBiblioteca;
        QString mensagem;
        const uint16_t r = Analisa_iRetorno(iRetorno, mensagem);
        pendente = dataDDMMAA(texto(buffer)) == ReturnDataAtual();
        return r;
    }
    return 0;
}

namespace {

// Whether a coupon (or any document) is open, from the MP-20's flag byte or the MFD's state.
uint16_t leiaAberto(uint16_t porta, uint8_t bitMP20, bool documento, bool& aberto) {
    if (modelo() == MP20) {
        uint8_t flags = 0;
        uint16_t r = 0;
        if (flagsMP20(porta, flags, r)) aberto = flags & bitMP20;
        return r;
    }
    if (modelo() == MFD) {
        bool doc = false, cupom = false;
        const uint16_t r = estadoMFD(doc, cupom);
        aberto = documento ? doc : cupom;
        return r;
    }
    return 0;
}

}  // namespace

uint16_t ImpFiscal_CupomFiscalAberto(uint16_t porta, bool& aberto) {
    aberto = false;
    if (comDriver()) return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.CupomFiscalAberto(porta, aberto); });
    return leiaAberto(porta, 32, false, aberto);
}

uint16_t ImpFiscal_DocumentoAberto(uint16_t porta, bool& aberto) {
    aberto = false;
    if (em({2, 5})) return 0;
    if (comDriver()) return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.DocumentoAberto(porta, aberto); });
    return leiaAberto(porta, 1, true, aberto);
}

uint16_t ImpFiscal_NumeroSerie(uint16_t porta, QString& serie) {
    serie.clear();
    if (comDriver()) return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.NumeroSerie(porta, serie); });
    if (modelo() == MP20) return ImpFiscal_LeVariavel(porta, "00", serie);
    if (modelo() == MFD) {
        if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
        return ImpFiscal_LeVariavel(porta, "00", serie);
    }
    return 0;
}

uint16_t ImpFiscal_LeTotalizadoresNaoFiscais(uint16_t porta, QString& retorno) {
    retorno.clear();
    if (em({2, 5, 7, 8, 9, 10, 12, 15, 23, 25, 27, 28}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.LeTotalizadoresNaoFiscais(porta, retorno); });
    return 0;
}

uint16_t Return_FormasPGTO(uint16_t porta, QString& retorno) {
    retorno.clear();
    if (comDriver()) return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.LeFormasPagamento(porta, retorno); });
    if (modelo() != MFD) return 0;
    EstadoMain& e = frmMain();
    DebugECFLog(QStringLiteral("Passo 2.1: Iniciando abertura de porta porta de comunicação com a ECF. \"OpenCom\""));
    if (!OpenCom(porta)) {
        DebugECFLog(QStringLiteral("Passo 2.2: Erro ao  tentar abrir a porta de comunicação com a ECF. \"OpenCom\""));
        return ResultadoECF::PortaNaoAberta;
    }
    if (!e.ECF_Bematech4200) {
        DebugECFLog(QStringLiteral("Passo 2.3: Caso não seja \"frmMain.ECF_Bematech4200\" tenta \"Bematech_FI_ResetaImpressora\"."));
        if (!ChameBemaFI32([](BibliotecaBemaFI32& b) { return b.ResetaImpressora(); })) return ResultadoECF::ExcecaoBiblioteca;
    }
    e.FormasPagamentoECF_Numeros.clear();
    e.FormasPagamentoECF_Nomes.clear();
    DebugECFLog(QStringLiteral("Passo 2.4: Tenta verificar as formas de pagamentoMFD via \"iRetorno:=Bematech_FI_VerificaFormasPagamentoMFD(sFgto);\"."));
    QByteArray formas = brancos(919);
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.VerificaFormasPagamentoMFD(formas); }))
        return ResultadoECF::ExcecaoBiblioteca;
    DebugECFLog(QStringLiteral("Passo 2.5: Analisa o retorno das formas de pagamento via  \"Result:=Analisa_iRetorno(iRetorno, Retorno);\"."));
    const uint16_t r = Analisa_iRetorno(iRetorno, retorno);
    QStringList partes;
    for (const QString& p : Codec::deWin1252(formas).split(',')) partes << p.trimmed().toUpper();
    if (!partes.isEmpty() && !(partes.size() == 1 && partes[0].isEmpty())) {
        for (int n = 0; n < partes.size(); ++n) {
            DebugECFLog(QStringLiteral("Passo 2.6: Inicia REPEAT das formas de pagamentos encontradas."));
            const QString nome = partes[n].left(16);
            if (nome == QString(16, '0')) continue;
            e.FormasPagamentoECF_Numeros << QString::number(n + 1);
            e.FormasPagamentoECF_Nomes << nome;
        }
        DebugECFLog(QStringLiteral("Passo 2.7: Finalizado o REPEAT das formas de pagamentos encontradas."));
    }
    return r;
}

uint16_t ImpFiscal_NumeroCupom(uint16_t porta, QString& coo) {
    coo.clear();
    if (comDriver()) return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.NumeroCupom(porta, coo); });
    if (modelo() == MP20) {
        OpcoesMP20 o;
        o.apagueStatus = false;
        o.resposta = RespostaMP20::Dados;
        o.largura = 6;
        return CicloMP20(porta, comandoMP20("30"), coo, o);
    }
    if (modelo() == MFD) {
        QByteArray buffer = brancos(6);
        if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.NumeroCupom(buffer); })) return ResultadoECF::ExcecaoBiblioteca;
        QString mensagem;
        const uint16_t r = Analisa_iRetorno(iRetorno, mensagem);
        if (TextoToInteiro(texto(buffer)) > 0) coo = texto(buffer);
        return r;
    }
    return 0;
}

uint16_t ImpFiscal_CarregaRelatoriosGerenciais(uint16_t porta, QString& retorno) {
    retorno.clear();
    if (em({15, 16, 23, 25, 27, 28}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.CarregaRelatoriosGerenciais(porta, retorno); });
    if (modelo() != MFD) return 0;
    EstadoMain& e = frmMain();
    if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
    e.RelatoriosGerenciaisECF_Indices.clear();
    e.RelatoriosGerenciaisECF_Nomes.clear();
    QByteArray buffer = brancos(660);
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.VerificaRelatorioGerencialMFD(buffer); }))
        return ResultadoECF::ExcecaoBiblioteca;
    QString mensagem;
    const uint16_t r = Analisa_iRetorno(iRetorno, mensagem);
    for (const EntradaRelatorio& entrada : relatoriosMFD(buffer)) {
        if (entrada.nome.isEmpty()) continue;
        e.RelatoriosGerenciaisECF_Indices << IntToStrZeros(3, entrada.posicao);
        e.RelatoriosGerenciaisECF_Nomes << entrada.nome;
    }
    retorno = Codec::deWin1252(buffer);
    return r;
}

uint16_t ImpFiscal_ListaRelatoriosGerenciais(uint16_t porta, QStringList& nomes, QStringList& contadores) {
    nomes.clear();
    contadores.clear();
    if (em({16, 23, 25}))
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.ListaRelatoriosGerenciais(porta, nomes, contadores); });
    if (modelo() != MFD) return 0;
    if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
    QByteArray buffer = brancos(660);
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.VerificaRelatorioGerencialMFD(buffer); }))
        return ResultadoECF::ExcecaoBiblioteca;
    QString mensagem;
    const uint16_t r = Analisa_iRetorno(iRetorno, mensagem);
    for (const EntradaRelatorio& entrada : relatoriosMFD(buffer)) {
        if (entrada.nome.isEmpty()) continue;
        nomes << entrada.nome;
        contadores << QString::number(TextoToInteiro(entrada.contador));
    }
    return r;
}

int ImpFiscal_VerificaPapel() {
    if (modelo() == 25) {
        DriverECF* d = driverECF(23);
        return d ? d->VerificaPapel() : 0;
    }
    if (comDriver()) return viaDriver(0, [](DriverECF& d) { return d.VerificaPapel(); });
    if (modelo() == MP20) return 0;
    return -1;
}
