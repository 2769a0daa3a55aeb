#include "printers/ecf_sweda_st100.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/tabelas_ecf.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTime>

// The day's readings and printer data, the reports, vouchers and non-fiscal documents, and the
// fiscal files of the model 23 driver; its port, tables and coupon are in ecf_sweda_st100.cpp.

using namespace driverecf;
using namespace swedast100;

// --- Day, readings and printer data -------------------------------------------------------------

uint16_t ECF_Sweda_ST100::ReducaoZ(uint16_t, QString& r) {
    r.clear();
    if (chame([](BibliotecaConvECF& b) { return b.ECF_FechamentoDoDia(); }) == 1) return 0;
    const QDateTime agora = relogio().agora();
    if (chame([&](BibliotecaConvECF& b) {
            return b.ECF_ReducaoZ(agora.toString("dd/MM/yyyy"), agora.toString("hh:mm:ss"));
        }) != 1)
        return falhePorResultado();
    return 0;
}

uint16_t ECF_Sweda_ST100::LeituraX(uint16_t, QString& r) {
    r.clear();
    if (chame([](BibliotecaConvECF& b) { return b.ECF_LeituraX(); }) != 1) return falhe();
    return 0;
}

uint16_t ECF_Sweda_ST100::LeituraXSerial(uint16_t, QString& r, QStringList& linhas) {
    r.clear();
    linhas.clear();
    const QString arquivo = caminho(PastaRetornoConvECF(), "Retorno.txt");
    QFile::remove(arquivo);
    if (chame([](BibliotecaConvECF& b) { return b.ECF_LeituraXSerial(); }) != 1) {
        if (UltimoResultadoDLL == -8) MostreMensagem(QStringLiteral("Erro ao criar/gravar em STATUS.TXT ou RETORNO.TXT."));
        else if (UltimoResultadoDLL == 0) MostreMensagem(QStringLiteral("Erro de comunicação."));
        AnalisaRetorno(true);
        return 12;
    }
    if (!LeiaArquivoExternoRelatando(arquivo, linhas)) return 12;
    return 0;
}

uint16_t ECF_Sweda_ST100::LeVariavel(uint16_t porta, const QString& variavel, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QString nome = variavel.trimmed().toUpper();
    const auto falheVariavel = [&] {
        if (UltimoResultadoDLL == -1) MostreMensagem(QStringLiteral("Erro de execução da função."));
        else if (UltimoResultadoDLL == 0) MostreMensagem(QStringLiteral("Erro de comunicação."));
        AnalisaRetorno(true);
        return uint16_t(12);
    };
    if (nome == "00") {
        const auto t = leia(20, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_NumeroSerieMFD(buf); });
        if (!t) {
            if (UltimoResultadoDLL == 0) MostreMensagem(QStringLiteral("Erro de comunicação."));
            AnalisaRetorno(true);
            return 12;
        }
        r = *t;
    } else if (nome == "DATA" || nome == "HORA" || nome == "DATAULTREDUCAO") {
        QByteArray data(6, ' '), hora(6, ' ');
        const int resultado = chame([&](BibliotecaConvECF& b) {
            return nome == "DATAULTREDUCAO" ? b.ECF_DataHoraReducao(data, hora) : b.ECF_DataHoraImpressora(data, hora);
        });
        if (resultado != 1) return falheVariavel();
        const QString d = TextoBuffer(data), h = TextoBuffer(hora);
        if (nome == "HORA") {
            if (!CampoNumero(h, 1, 6)) return 12;
            r = h.left(2) + ':' + h.mid(2, 2) + ':' + h.mid(4, 2);
        } else {
            if (!CampoNumero(d, 1, 6)) return 12;
            r = CampoData(d, 1, 6).value_or(QStringLiteral("00/00/0000"));
        }
    } else if (nome == "NUMERO_CAIXA") {
        const auto t = leia(4, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_NumeroCaixa(buf); });
        if (!t) return falheVariavel();
        const auto n = CampoNumero(*t, 1, 4);
        if (!n) return 12;
        r = QString::number(*n);
    }
    return 0;
}

uint16_t ECF_Sweda_ST100::DataHoraReducao(uint16_t porta, QString& r) {
    return LeVariavel(porta, QStringLiteral("DATAULTREDUCAO"), r);
}

uint16_t ECF_Sweda_ST100::NumeroSerie(uint16_t porta, QString& r) { return LeVariavel(porta, QStringLiteral("00"), r); }

uint16_t ECF_Sweda_ST100::DataMovimento(uint16_t, QString& r) {
    r.clear();
    const auto t = leia(6, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_DataMovimento(buf); });
    if (!t) {
        AnalisaRetorno(true);
        return 12;
    }
    const auto data = CampoData(*t, 1, 6);
    if (!data) return 12;
    r = *data;
    return 0;
}

uint16_t ECF_Sweda_ST100::NumeroReducoes(uint16_t porta, int32_t& n) {
    n = -1;
    if (!AbrePorta(porta)) return 10;
    const auto t = leia(4, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_NumeroReducoes(buf); });
    const auto crz = t ? CampoNumero(*t, 1, 4) : std::nullopt;
    if (!crz || *crz <= 0) return 11;
    n = int32_t(*crz);
    return 0;
}

uint16_t ECF_Sweda_ST100::GrandeTotal(Valor& total) {
    total = {};
    const auto t = leia(18, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_GrandeTotal(buf); });
    if (!t) {
        if (UltimoResultadoDLL == -2) MostreMensagem(QStringLiteral("Parâmetro inválido na função ao ler GRANDE TOTAL do ECF."));
        else if (UltimoResultadoDLL == 0) MostreMensagem(QStringLiteral("Erro de comunicação ao ler GRANDE TOTAL do ECF."));
        AnalisaRetorno(true);
        return 12;
    }
    const auto v = CentavosExatos(t, 18);
    if (!v) return 12;
    total = *v;
    return 0;
}

uint16_t ECF_Sweda_ST100::DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) {
    d = {};
    if (!AbrePorta(porta)) return 10;
    const auto t = leia(631, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_DadosUltimaReducao(buf); });
    if (!t) {
        AnalisaRetorno(true);
        return 12;
    }
    std::optional<QStringList> campos = CamposUltimaReducao(t);
    if (!campos) return 12;
    QStringList f = *campos;
    for (QString& c : f) c = c.toUpper().trimmed();
    // A value field that is no whole number of cents, or does not fit, makes the answer unread.
    bool lidos = true;
    const auto centavos = [&](const QString& c) {
        const std::optional<Valor> v = CampoCentavos(c, 1, int(c.size()));
        lidos = lidos && v;
        return v.value_or(Valor());
    };
    d.Modo = f[0] == "1";
    d.GrandeTotal = centavos(f[1]);
    d.Cancelamentos = centavos(f[2]);
    d.Descontos = centavos(f[3]);
    d.Tributos = f[4];
    d.TotalizadoresParciais = f[5];
    d.Sangria = centavos(f[6]);
    d.Suprimento = centavos(f[7]);
    d.NaoFiscais = f[8];
    d.ContadoresNaoFiscais = f[9];
    d.COO = f[10].toInt();
    d.GNF = f[11].toInt();
    d.NumeroAliquotas = f[12].toInt();
    d.DataMovimento = CampoData(f[13], 1, 6).value_or(QString());
    d.Acrescimo = centavos(f[14]);
    d.AcrescimoFinanceiro = centavos(f[15]);
    if (!lidos) {
        d = {};
        return 12;
    }
    const auto mfd = leia(1278, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_DadosUltimaReducaoMFD(buf); });
    if (!mfd) {
        AnalisaRetorno(true);
        return 12;
    }
    // The reduction counter's six digits.
    const std::optional<int64_t> contador = NumeroExato(mfd->split(',').value(1), 6);
    if (!contador) {
        d = {};
        return 12;
    }
    d.ContadorMFD = int32_t(*contador);
    return 0;
}

uint16_t ECF_Sweda_ST100::LeituraMemoriaFiscalData(uint16_t, const QString& inicial, const QString& final_, QChar tipo,
                                                   QString& r) {
    r.clear();
    if (!DataValida(inicial) || !DataValida(final_) || DataToDiaSerial(final_) < DataToDiaSerial(inicial)) {
        r = QStringLiteral("PERÍODO INFORMADO INVÁLIDO!");
        return 12;
    }
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_LeituraMemoriaFiscalDataMFD(inicial, final_, QString(tipo)); }) != 1)
        return falhePorResultado();
    return 0;
}

uint16_t ECF_Sweda_ST100::LeituraMemoriaFiscalReducao(uint16_t, const QString& inicial, const QString& final_, QChar tipo,
                                                      QString& r) {
    r.clear();
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_LeituraMemoriaFiscalReducaoMFD(inicial, final_, QString(tipo)); }) != 1)
        return falhePorResultado();
    return 0;
}

uint16_t ECF_Sweda_ST100::leituraSerial(bool porData, const QString& inicial, const QString& final_, QChar tipo,
                                        QStringList& linhas) {
    const QString arquivo = caminho(PastaRetornoConvECF(), "Retorno.txt");
    QFile::remove(arquivo);
    if (chame([&](BibliotecaConvECF& b) {
            return porData ? b.ECF_LeituraMemoriaFiscalSerialDataMFD(inicial, final_, QString(tipo))
                           : b.ECF_LeituraMemoriaFiscalSerialReducaoMFD(inicial, final_, QString(tipo));
        }) != 1) {
        if (UltimoResultadoDLL == -8) MostreMensagem(QStringLiteral("Erro ao criar ou gravar no arquivo RETORNO.TXT."));
        return falhePorResultado();
    }
    if (!QFile::exists(arquivo)) return 12;
    // Signed only once read whole.
    if (!LeiaArquivoExternoRelatando(arquivo, linhas)) return 12;
    return EntregueArquivoFiscal(arquivo, porData ? QStringLiteral("LEITURAMFISCAL_DATA") : QStringLiteral("LEITURAMFISCAL_REDUCAO"));
}

uint16_t ECF_Sweda_ST100::LeituraMemoriaFiscalSerialData(uint16_t, const QString& inicial, const QString& final_,
                                                         QChar tipo, QString& r, QStringList& linhas) {
    r.clear();
    linhas.clear();
    return leituraSerial(true, inicial, final_, tipo, linhas);
}

uint16_t ECF_Sweda_ST100::LeituraMemoriaFiscalSerialReducao(uint16_t, const QString& inicial, const QString& final_,
                                                            QChar tipo, QString& r, QStringList& linhas) {
    r.clear();
    linhas.clear();
    return leituraSerial(false, inicial, final_, tipo, linhas);
}

// --- Reports, vouchers and non-fiscal operations ------------------------------------------------

uint16_t ECF_Sweda_ST100::RelatorioGerencial(uint16_t, const QString&, QString& r) {
    r.clear();
    if (chame([](BibliotecaConvECF& b) { return b.ECF_AbreRelatorioGerencial(); }) != 1) return falhePorResultado();
    return 0;
}

uint16_t ECF_Sweda_ST100::FechaRelatorioGerencial(uint16_t, QString& r) {
    r.clear();
    if (chame([](BibliotecaConvECF& b) { return b.ECF_FechaRelatorioGerencial(); }) != 1) return falhePorResultado();
    return 0;
}

uint16_t ECF_Sweda_ST100::envieBlocos(const QStringList& linhas, bool vinculado) {
    QString bloco;
    const auto envie = [&]() -> bool {
        if (bloco.isEmpty()) return true;
        for (;;) {
            if (chame([&](BibliotecaConvECF& b) {
                    return vinculado ? b.ECF_UsaComprovanteNaoFiscalVinculado(bloco) : b.ECF_RelatorioGerencial(bloco);
                }) == 1)
                break;
            if (!ImpFiscal_PerguntaRepetir()) return false;
        }
        bloco.clear();
        return true;
    };
    for (const QString& linha : linhas) {
        if (linha.startsWith(QLatin1String("@CDB"))) {
            if (!envie()) return falhePorResultado();
            QString ignorado;
            ConfiguraCodigoBarras();
            ImprimeCodigoBarras(ReturnSoDigitos(linha), 100, ignorado);
            continue;
        }
        bloco += linha + '\n';
        if (bloco.size() >= 550 && !envie()) return falhePorResultado();
    }
    if (!envie()) return falhePorResultado();
    return 0;
}

uint16_t ECF_Sweda_ST100::relatorio(uint16_t porta, const QString& indice, const QStringList& linhas, int copias) {
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    QStringList todas = linhas;
    for (int c = 1; c < copias; ++c) todas << QString() << QString() << QString() << linhas;
    if (chame([&](BibliotecaConvECF& b) {
            return indice.isEmpty() ? b.ECF_AbreRelatorioGerencial() : b.ECF_AbreRelatorioGerencialMFD(indice);
        }) != 1)
        return falhePorResultado();
    if (const uint16_t r = envieBlocos(todas, false)) return r;
    if (chame([](BibliotecaConvECF& b) { return b.ECF_FechaRelatorioGerencial(); }) != 1) return falhePorResultado();
    return 0;
}

uint16_t ECF_Sweda_ST100::ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int copias, QString& r) {
    r.clear();
    return relatorio(porta, QString(), linhas, copias);
}

uint16_t ECF_Sweda_ST100::ImprimeRelatorioGerencialNomeado(uint16_t porta, const QString& titulo,
                                                           const QStringList& linhas, int copias, QString& r) {
    r.clear();
    return relatorio(porta, QString::number(ECF_IndiceRelatorioGerencial(titulo)), linhas, copias);
}

uint16_t ECF_Sweda_ST100::AbreComprovanteNaoFiscalVinculado(uint16_t, const QString& forma, int, QString& r) {
    r.clear();
    for (const qsizetype i : PagamentosCupom.ordemVinculado(forma)) {
        const std::optional<Valor> v = ValorDoTexto(PagamentosCupom.valores[i]);
        if (chame([&](BibliotecaConvECF& b) {
                return b.ECF_AbreComprovanteNaoFiscalVinculado(PagamentosCupom.chaves[i], textoValor(v.value_or(Valor()), 2),
                                                               QString());
            }) == 1)
            return 0;
    }
    // No payment takes a voucher: the receipt goes out as a management report.
    if (chame([](BibliotecaConvECF& b) { return b.ECF_AbreRelatorioGerencial(); }) != 1) return falhePorResultado();
    return 0;
}

uint16_t ECF_Sweda_ST100::UsaComprovanteNaoFiscalVinculado(uint16_t, const QString& texto, QString& r) {
    r.clear();
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_UsaComprovanteNaoFiscalVinculado(texto); }) != 1)
        return falhePorResultado();
    return 0;
}

uint16_t ECF_Sweda_ST100::FechaComprovanteNaoFiscalVinculado(uint16_t, QString& r) {
    r.clear();
    if (chame([](BibliotecaConvECF& b) { return b.ECF_FechaComprovanteNaoFiscalVinculado(); }) != 1)
        return falhePorResultado();
    return 0;
}

uint16_t ECF_Sweda_ST100::ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma,
                                                      const QStringList& linhas, int copias, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    if (linhas.size() > 100) return ImprimaRelatorioGerencial(porta, linhas, copias, r);
    QStringList todas = linhas;
    for (int c = 1; c < copias; ++c) todas << QString() << QString() << QString() << linhas;
    if (const uint16_t a = AbreComprovanteNaoFiscalVinculado(porta, forma, coo, r)) return a;
    if (const uint16_t e = envieBlocos(todas, true)) return e;
    camada::Pausa(1000);
    return FechaComprovanteNaoFiscalVinculado(porta, r);
}

uint16_t ECF_Sweda_ST100::SangriaSuprimento(uint16_t, const QString& tipo, const QString& valor, QString& r) {
    r.clear();
    const std::optional<Valor> v = ValorDoTexto(valor);
    const QString t = tipo.trimmed().toUpper();
    if (!v || (t != "SA" && t != "SU")) return 12;
    const int resultado = chame([&](BibliotecaConvECF& b) {
        return t == "SU" ? b.ECF_Suprimento(textoValor(*v, 2), QStringLiteral("DINHEIRO")) : b.ECF_Sangria(textoValor(*v, 2));
    });
    if (resultado != 1) return falhePorResultado();
    return 0;
}

uint16_t ECF_Sweda_ST100::RecebimentoNaoFiscal(uint16_t, int indice, const QString& formaRecebida, const QString& valor,
                                               QString& r) {
    r.clear();
    const std::optional<Valor> v = ValorDoTexto(valor);
    if (!v) return 12;
    QString forma = formaRecebida;
    if (!frmMain().FormasPagamentoECF_Nomes.contains(forma)) {
        MostreInformacao(QStringLiteral("A forma de pagamento selecionada (%1) não está cadastrada no ECF.\rO recebimento "
                                        "não fiscal será finalizado com a forma de pagamento DINHEIRO.")
                             .arg(forma));
        forma = QStringLiteral("DINHEIRO");
    }
    if (chame([](BibliotecaConvECF& b) { return b.ECF_AbreRecebimentoNaoFiscalMFD(QString(), QString(), QString()); }) != 1)
        return 12;
    const QString valorTexto = textoValor(*v, 2);
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_EfetuaRecebimentoNaoFiscalMFD(IntToStrZeros(2, indice), valorTexto); }) != 1 ||
        chame([&](BibliotecaConvECF& b) { return b.ECF_EfetuaFormaPagamentoDescricaoForma(forma, valorTexto, QString()); }) != 1 ||
        chame([](BibliotecaConvECF& b) { return b.ECF_FechaRecebimentoNaoFiscalMFD(QString()); }) != 1) {
        const int recusa = UltimoResultadoDLL;
        chame([](BibliotecaConvECF& b) { return b.ECF_CancelaRecebimentoNaoFiscalMFD(QString(), QString(), QString()); });
        UltimoResultadoDLL = recusa;
        return 12;
    }
    return 0;
}

void ECF_Sweda_ST100::AcionaGaveta(uint16_t porta) {
    if (porta != 0) chame([](BibliotecaConvECF& b) { return b.ECF_AcionaGaveta(); });
}

void ECF_Sweda_ST100::ConfiguraCodigoBarras() {
    chame([](BibliotecaConvECF& b) { return b.ECF_ConfiguraCodigoBarrasMFD(100, 1, 0, 0, 5); });
}

uint16_t ECF_Sweda_ST100::ImprimeCodigoBarras(const QString& digitos, int, QString& r) {
    r.clear();
    const QString codigo = digitos.trimmed().rightJustified(14, '0');
    chame([&](BibliotecaConvECF& b) { return b.ECF_CodigoBarrasITFMFD(codigo); });
    return 1;
}

// --- Identity, counters and fiscal files --------------------------------------------------------

uint16_t ECF_Sweda_ST100::MarcaModeloTipo(QString& marca, QString& modelo, QString& tipo) {
    marca.clear();
    modelo.clear();
    tipo.clear();
    QByteArray ma(15, ' '), mo(20, ' '), ti(7, ' ');
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_MarcaModeloTipoImpressoraMFD(ma, mo, ti); }) != 1) return 12;
    marca = TextoBuffer(ma).trimmed();
    modelo = TextoBuffer(mo).trimmed();
    tipo = TextoBuffer(ti).trimmed();
    return 0;
}

Valor ECF_Sweda_ST100::CNPJ() {
    const auto t = leia(20, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_CNPJMFD(buf); });
    if (!t) {
        falhe();
        return {};
    }
    const QString digitos = ReturnSoDigitos(*t);
    if (!CPFCNPJValido(digitos)) return {};
    return Valor::deInteiro(digitos.toLongLong());
}

uint16_t ECF_Sweda_ST100::DadosSoftwareBasico(QString& usuario, QString& substituicoes, QString& softwareBasico,
                                              QChar& memoriaAdicional) {
    usuario.clear();
    substituicoes.clear();
    softwareBasico.clear();
    memoriaAdicional = ' ';
    QByteArray u(20, ' '), s(20, ' '), a(5, ' ');
    // The data that could not be read are not reported as the printer's.
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_DataHoraGravacaoUsuarioSWBasicoMFAdicional(u, s, a); }) != 1) return 12;
    const auto n = leia(4, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_NumeroSubstituicoesProprietario(buf); });
    if (!n) return 12;
    usuario = TextoBuffer(u).trimmed();
    softwareBasico = TextoBuffer(s).trimmed();
    const QString letra = TextoBuffer(a);
    memoriaAdicional = letra.isEmpty() ? QChar(' ') : letra[0];
    substituicoes = n->trimmed();
    return 0;
}

uint16_t ECF_Sweda_ST100::VersaoFirmware(QString& r) {
    r.clear();
    const auto t = leia(6, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_VersaoFirmwareMFD(buf); });
    if (!t) return 12;
    r = t->trimmed();
    return 0;
}

uint16_t ECF_Sweda_ST100::contador(uint16_t porta, int n, const std::function<int(BibliotecaConvECF&, QByteArray&)>& chamada,
                                   QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const auto t = leia(n, chamada);
    if (!t) return falhe();
    const auto valor = CampoNumero(*t, 1, n);
    if (!valor) return 12;
    r = QString::number(*valor);
    return 0;
}

uint16_t ECF_Sweda_ST100::ContadorCupomFiscal(uint16_t porta, QString& r) {
    return contador(porta, 6, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_ContadorCupomFiscalMFD(buf); }, r);
}
uint16_t ECF_Sweda_ST100::ContadorOperacoesNaoFiscais(uint16_t porta, QString& r) {
    return contador(porta, 6, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_NumeroOperacoesNaoFiscais(buf); }, r);
}
uint16_t ECF_Sweda_ST100::ContadorComprovantesCredito(uint16_t porta, QString& r) {
    return contador(porta, 4, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_ContadorComprovantesCreditoMFD(buf); }, r);
}
uint16_t ECF_Sweda_ST100::ContadorRelatoriosGerenciais(uint16_t porta, QString& r) {
    return contador(porta, 6, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_ContadorRelatoriosGerenciaisMFD(buf); }, r);
}
uint16_t ECF_Sweda_ST100::ContadorReducoesZ(uint16_t porta, QString& r) {
    return contador(porta, 4, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_NumeroReducoes(buf); }, r);
}

uint16_t ECF_Sweda_ST100::EspelhoMFD(uint16_t, const QString& inicial, const QString& final_, uint16_t tipo, QString& r) {
    r.clear();
    QString de, ate, t;
    if (tipo == 1) {
        de = AjusteData(inicial).left(6) + AjusteData(inicial).right(2);
        ate = AjusteData(final_).left(6) + AjusteData(final_).right(2);
        t = QStringLiteral("1");
    } else if (tipo == 2) {
        de = IntToStrZeros(6, TextoToInteiro(inicial.trimmed()));
        ate = IntToStrZeros(6, TextoToInteiro(final_.trimmed()));
        t = QStringLiteral("2");
    }
    QDir().mkpath(frmMain().PastaTemp);
    const QString arquivo = caminho(frmMain().PastaTemp, "RETORNO.TXT");
    QFile::remove(arquivo);
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_DownloadMFD(arquivo, t, de, ate, QStringLiteral("0")); }) != 1)
        return falhePorResultado();
    return EntregueArquivoFiscal(arquivo, QStringLiteral("ESPELHOMFD"));
}

uint16_t ECF_Sweda_ST100::ArquivoBinarioMFD(uint16_t, const QString& inicial, const QString& final_, uint16_t tipo,
                                            QString& r) {
    r.clear();
    QString de, ate;
    if (tipo == 1) {
        de = AjusteData(inicial).left(6) + AjusteData(inicial).right(2);
        ate = AjusteData(final_).left(6) + AjusteData(final_).right(2);
    } else if (tipo == 2) {
        de = IntToStrZeros(6, TextoToInteiro(inicial.trimmed()));
        ate = IntToStrZeros(6, TextoToInteiro(final_.trimmed()));
    }
    QDir().mkpath(frmMain().PastaTemp);
    const QString arquivo = caminho(frmMain().PastaTemp, "ArquivoBinarioMFD.mfd");
    QFile::remove(arquivo);
    if (chame([&](BibliotecaConvECF& b) {
            return b.ECF_DownloadMFD(arquivo, QString::number(tipo), de, ate, QStringLiteral("1"));
        }) != 1)
        return falhePorResultado();
    return EntregueArquivoFiscal(arquivo, QStringLiteral("Arquivo Binário da MFD"));
}

uint16_t ECF_Sweda_ST100::ArquivoBinarioMF(uint16_t porta, const QString&, const QString&, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QDir().mkpath(frmMain().PastaTemp);
    const QString arquivo = caminho(frmMain().PastaTemp, "ArquivoBinarioMF.mf");
    QFile::remove(arquivo);
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_DownloadMF(arquivo); }) != 1) return falhePorResultado();
    return EntregueArquivoFiscal(arquivo, QStringLiteral("Arquivo Binário da MF"));
}
