#include "printers/ecf_elgin_urano_th.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/codec.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/cat52_ecf.h"
#include "printers/tabelas_ecf.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

using namespace driverecf;

namespace elginurano {

QString valorElginTexto(Valor v, int casas) { return casas == 3 ? ValorToTexto3Dec(ArredondeValor(3, v)) : ValorToTexto(ArredondeValor(2, v)); }

// A date answer DDMMYY as DD/MM/YYYY; empty when it is none.
QString dataElgin(const QString& t) { return CampoData(t.trimmed(), 1, 6).value_or(QString()); }

}  // namespace elginurano

using namespace elginurano;

ECF_ELGIN_URANO_TH& DriverElginUranoTH() {
    static ECF_ELGIN_URANO_TH d;
    return d;
}

int ECF_ELGIN_URANO_TH::chame(const std::function<int(BibliotecaElgin&)>& chamada) {
    return UltimoResultadoDLL = ChameBiblioteca(bibliotecaElgin(), chamada, 0);
}

std::optional<QString> ECF_ELGIN_URANO_TH::leia(int n, const std::function<int(BibliotecaElgin&, QByteArray&)>& chamada) {
    // The answer is this call's only when the library wrote it over the sentinel.
    QByteArray buffer = BufferSentinela(n);
    if (chame([&](BibliotecaElgin& b) { return chamada(b, buffer); }) != 1) return std::nullopt;
    return TextoSentinela(buffer).value_or(QString());
}

bool ECF_ELGIN_URANO_TH::AnalisaRetorno(int resultado) {
    if (resultado == 1) return true;
    int erro = 0;
    QByteArray texto(100, ' ');
    if (BibliotecaElgin* b = bibliotecaElgin()) {
        try {
            b->Elgin_RetornoImpressora(erro, texto);
        } catch (...) {
        }
    }
    MostreErro(QStringLiteral("ELGIN.DLL - ECF\r\rErro Nº %1\r\n").arg(erro) + TextoBuffer(texto));
    return false;
}

// --- Port and settings --------------------------------------------------------------------------

bool ECF_ELGIN_URANO_TH::AbrePorta(uint16_t) {
    EstadoMain& e = frmMain();
    if (e.PortaECFAberta) return true;
    if (!AnalisaRetorno(chame([](BibliotecaElgin& b) { return b.Elgin_AbrePortaSerial(); }))) return false;
    e.PortaECFAberta = true;
    return true;
}

bool ECF_ELGIN_URANO_TH::FechaPortaComando(uint16_t) { return FechaPorta(); }

bool ECF_ELGIN_URANO_TH::FechaPorta() {
    if (BibliotecaElgin* b = bibliotecaElgin()) {
        try {
            UltimoResultadoDLL = b->Elgin_FechaPortaSerial();
        } catch (...) {
        }
    }
    return true;
}

uint16_t ECF_ELGIN_URANO_TH::ProgramaHorarioVerao(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaElgin& b) { return b.Elgin_ProgramaHorarioVerao(); });
}

uint16_t ECF_ELGIN_URANO_TH::ProgramaArredondamento(uint16_t, bool truncar, QString& r) {
    r.clear();
    chame([truncar](BibliotecaElgin& b) { return truncar ? b.Elgin_ProgramaTruncamento() : b.Elgin_ProgramaArredondamento(); });
    return 0;
}

// --- Tables -------------------------------------------------------------------------------------

uint16_t ECF_ELGIN_URANO_TH::LeAliquotas(uint16_t porta, QString& r) {
    if (!AbrePorta(porta)) return 10;
    chame([](BibliotecaElgin& b) { return b.Elgin_NomeiaRelatorioGerencialMFD(QStringLiteral("0"), QStringLiteral("RELATORIO GERENCIAL")); });
    r.clear();
    EstadoMain& e = frmMain();
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    const QString iss = ',' + leia(48, [](BibliotecaElgin& b, QByteArray& buf) { return b.Elgin_VerificaIndiceAliquotasIss(buf); })
                                  .value_or(QString())
                                  .trimmed();
    const std::optional<QString> t = leia(79, [](BibliotecaElgin& b, QByteArray& buf) { return b.Elgin_RetornoAliquotas(buf); });
    // A table that was not read is no table.
    if (!t) return 12;
    const QString resto = QString(*t).remove(',').trimmed();
    QStringList indices, codigos;
    for (int i = 0; i * 4 < resto.size(); ++i) {
        const std::optional<int64_t> taxa = CampoNumero(resto, i * 4 + 1, 4);
        if (!taxa) return 12;
        if (*taxa <= 0) continue;
        const QString indice = IntToStrZeros(2, i);
        indices << indice;
        codigos << (iss.contains(',' + indice) ? "S" : "T") + TextoAliquotaECF(Valor::deBruto(*taxa * 100));
    }
    e.IndicesAliquotasECF = indices;
    e.AliquotasECF = codigos;
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::ProgramaAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) {
    r.clear();
    const std::optional<Valor> v = ValorDoTexto(aliquota);
    if (!v || v->bruto() <= 0) return 12;
    const QString digitos = IntToStrZeros(4, ArredondeValor(2, *v).bruto() / 100);
    if (teste([&](BibliotecaElgin& b) { return b.Elgin_ProgramaAliquota(digitos, iss ? 1 : 0); }) != 0) return 12;
    QString ignorado;
    LeAliquotas(porta, ignorado);
    return 0;
}

void ECF_ELGIN_URANO_TH::IndiceAliquota(uint16_t, const QString& aliquota, bool iss, QString& r) {
    const std::optional<Valor> v = ValorDoTexto(aliquota);
    r = v ? ECF_CodigoAliquota(*v, !iss) : QString();
}

uint16_t ECF_ELGIN_URANO_TH::ProgramaFormaPagamento(uint16_t, const QString& nomes, QString& r) {
    r.clear();
    QStringList pedacos = nomes.split('|');
    if (!pedacos.isEmpty()) pedacos.last() = pedacos.last().trimmed();
    for (const QString& nome : pedacos) {
        if (nome.size() <= 1) continue;
        if (teste([&](BibliotecaElgin& b) { return b.Elgin_ProgramaFormaPagamentoMFD(nome, QStringLiteral("1")); }) != 0) return 12;
    }
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::LeFormasPagamento(uint16_t porta, QString& r) {
    r.clear();
    EstadoMain& e = frmMain();
    e.FormasPagamentoECF_Numeros.clear();
    e.FormasPagamentoECF_Nomes.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = leia(3016, [](BibliotecaElgin& b, QByteArray& buf) { return b.Elgin_VerificaFormasPagamento(buf); });
    if (!t) return 12;
    for (const QString& pedaco : t->split(',')) {
        const QString nome = pedaco.left(16).trimmed();
        if (nome.isEmpty()) continue;
        e.FormasPagamentoECF_Numeros << nome;
        e.FormasPagamentoECF_Nomes << nome;
    }
    GraveFormasPagamentoECF();
    return 0;
}

int ECF_ELGIN_URANO_TH::NomeiaTotalizadorNaoFiscal(uint16_t, const QString& nome, bool criar) {
    const std::optional<QString> t =
        leia(1019, [](BibliotecaElgin& b, QByteArray& buf) { return b.Elgin_VerificaRecebimentoNaoFiscalMFD(buf); });
    if (!t) return -1;
    const QStringList pedacos = t->split(',');
    int indice = 0;
    for (; indice < pedacos.size(); ++indice) {
        const QString n = pedacos[indice].trimmed().toUpper().left(19).trimmed();
        if (n.isEmpty() || n == QLatin1String("00000000000000")) break;
        if (n == nome) return indice;
    }
    if (!criar) return -1;
    return chame([&](BibliotecaElgin& b) { return b.Elgin_NomeiaTotalizadorNaoSujeitoIcms(indice, nome); }) == 1 ? indice : -1;
}

uint16_t ECF_ELGIN_URANO_TH::CarregaRelatoriosGerenciais(uint16_t porta, QString& r) {
    if (!AbrePorta(porta)) return 10;
    r.clear();
    EstadoMain& e = frmMain();
    e.RelatoriosGerenciaisECF_Indices.clear();
    e.RelatoriosGerenciaisECF_Nomes.clear();
    BibliotecaElgin* b = bibliotecaElgin();
    if (!b) return 12;
    try {
        for (int i = 0; i < 20; ++i) {
            QByteArray nome(30, ' ');
            UltimoResultadoDLL = b->Elgin_LeNomeRelatorioGerencial(QString::number(i), nome);
            if (UltimoResultadoDLL != 1) continue;
            const QString n = TextoBuffer(nome).trimmed();
            if (n.isEmpty()) continue;
            e.RelatoriosGerenciaisECF_Indices << QString::number(i);
            e.RelatoriosGerenciaisECF_Nomes << UpperCaseSemAcentos(n);
        }
    } catch (...) {
        e.RelatoriosGerenciaisECF_Indices.clear();
        e.RelatoriosGerenciaisECF_Nomes.clear();
        return 20;
    }
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::NomeiaRelatorioGerencial(uint16_t, int indice, const QString& nome, int& indiceUsado) {
    indiceUsado = 0;
    if (chame([&](BibliotecaElgin& b) { return b.Elgin_NomeiaRelatorioGerencialMFD(QString::number(indice), nome); }) != 1)
        return 12;
    indiceUsado = indice;
    return 0;
}

// --- Coupon -------------------------------------------------------------------------------------

uint16_t ECF_ELGIN_URANO_TH::AbreCupom(uint16_t porta, const QString& documento, const QString& nome,
                                       const QString& endereco, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (QFile::exists(encontreArquivo(frmMain().PastaPrograma, QStringLiteral("IMPIDCCAB.SET")))) {
        if (teste([](BibliotecaElgin& b) { return b.Elgin_AbreCupom(QString()); }) != 0) return 12;
        return teste([&](BibliotecaElgin& b) { return b.Elgin_IdentificaConsumidor(documento, nome, endereco); });
    }
    return teste([&](BibliotecaElgin& b) { return b.Elgin_AbreCupom(documento); });
}

uint16_t ECF_ELGIN_URANO_TH::VendeItem(uint16_t porta, const QString& codigo, const QString& descricao,
                                       const QString& aliquota, const QString& quantidade, const QString& preco,
                                       const QString& unidade, const QString& desconto, const QString& acrescimo,
                                       uint16_t valorProduto, QString& r) {
    QString c = codigo.trimmed();
    if (c.size() < 13) c = IntToStrZeros(13, TextoToInteiro(c));
    return VendeItemDepartamento(porta, c, descricao, aliquota, quantidade, true, preco, unidade, desconto, false, acrescimo,
                                 QString(), valorProduto, r);
}

uint16_t ECF_ELGIN_URANO_TH::VendeItemDepartamento(uint16_t porta, const QString& codigoRecebido, const QString& descricao,
                                                   const QString& aliquota, const QString& quantidade, bool,
                                                   const QString& preco, const QString& unidade, const QString& desconto,
                                                   bool percentual, const QString& acrescimo, const QString&, uint16_t,
                                                   QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString codigo = codigoRecebido.trimmed();
    if (codigo.size() < 13) codigo = codigo.rightJustified(13, '0');
    if (!CodigoProdutoNumerico(codigo)) return 1;
    const std::optional<Valor> q = ValorDoTexto(quantidade), p = ValorDoTexto(preco);
    if (!q || ArredondeValor(3, *q).bruto() <= 0) return 3;
    if (!p || ArredondeValor(3, *p).bruto() <= 0) return 4;
    const Valor d = ValorDoTexto(desconto).value_or(Valor()), a = ValorDoTexto(acrescimo).value_or(Valor());
    // The library's item takes the surcharge and discount in value: a percentage would be read as
    // a value, and the printed item would differ from the stored one.
    if (d.bruto() < 0 || a.bruto() < 0 || (percentual && d.bruto() > 0)) return 12;
    const QString un = unidade.trimmed().toUpper().left(2);
    const QString textoDesconto = d.bruto() > 0 ? valorElginTexto(d, 2) : QStringLiteral("0,00");
    const QString textoAcrescimo = a.bruto() > 0 ? valorElginTexto(a, 2) : QStringLiteral("0,00");
    if (teste([&](BibliotecaElgin& b) {
            return b.Elgin_VendeItemDepartamento(codigo, descricao.left(29), aliquota, valorElginTexto(*p, 3),
                                                 valorElginTexto(*q, 3), textoAcrescimo, textoDesconto, QStringLiteral("00"), un);
        }) != 0)
        return 12;
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::VendeItemValores(uint16_t porta, const QString& codigoRecebido, const QString& descricao,
                                              const QString& aliquota, Valor quantidade, Valor preco, Valor total,
                                              Valor desconto, Valor acrescimo, const QString& unidade,
                                              uint16_t valorProduto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString codigo;
    if (const uint16_t recusa = ConfiraItemValores(codigoRecebido, quantidade, preco, QStringLiteral("ELGIN: "), MostreErro, codigo))
        return recusa;
    QString ignorado;
    return VendeItemDepartamento(porta, codigo, descricao.left(80), aliquota, ValorToTexto3Dec(quantidade), true,
                                 ValorToTexto3Dec(preco), unidade, ValorToTexto(desconto), false, ValorToTexto(acrescimo),
                                 ValorToTexto3Dec(total), valorProduto, ignorado);
}

uint16_t ECF_ELGIN_URANO_TH::CancelaItemAnterior(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaElgin& b) { return b.Elgin_CancelaItemAnterior(); });
}

uint16_t ECF_ELGIN_URANO_TH::CancelaItemGenerico(uint16_t porta, uint16_t item, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([&](BibliotecaElgin& b) { return b.Elgin_CancelaItemGenerico(QString::number(item)); });
}

uint16_t ECF_ELGIN_URANO_TH::CancelaCupom(uint16_t, QString& r) {
    r.clear();
    return teste([](BibliotecaElgin& b) { return b.Elgin_CancelaCupom(); });
}

uint16_t ECF_ELGIN_URANO_TH::SubTotal(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const auto t = leia(14, [](BibliotecaElgin& b, QByteArray& buf) { return b.Elgin_SubTotal(buf); });
    // A subtotal that was not read is not zero: its fourteen digits, never any run of digits.
    const auto centavos = NumeroExato(t, 14);
    if (!centavos) return 12;
    r = TextoDeCentavos(*centavos);
    // Cents that do not fit a value are no subtotal.
    if (r.isEmpty()) return 12;
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::NumeroCupom(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const auto t = leia(6, [](BibliotecaElgin& b, QByteArray& buf) { return b.Elgin_NumeroCupom(buf); });
    const auto coo = NumeroExato(t, 6);
    if (!coo || *coo <= 0) return 12;
    r = *t;
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::IniciaFechamentoCupom(uint16_t porta, const QString& ajuste, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    PagamentosCupom.limpe();
    const std::optional<Valor> v = ValorDoTexto(ajuste);
    if (!v) return 12;
    const Valor valor = ArredondeValor(2, *v);
    if (valor.bruto() == 0) return 0;
    const QString tipo = valor.bruto() > 0 ? QStringLiteral("A") : QStringLiteral("D");
    const Valor montante = valor.bruto() > 0 ? valor : Valor() - valor;
    return teste([&](BibliotecaElgin& b) { return b.Elgin_IniciaFechamentoCupom(tipo, QStringLiteral("$"), valorElginTexto(montante, 2)); });
}

uint16_t ECF_ELGIN_URANO_TH::EfetuaFormaPagamento(uint16_t porta, const QString& forma, const QString& valor, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (teste([&](BibliotecaElgin& b) { return b.Elgin_EfetuaFormaPagamento(forma, valor); }) != 0) return 12;
    PagamentosCupom.acrescente(forma, valor);
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::TerminaFechamentoCupom(uint16_t porta, const QString& mensagem, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString texto = mensagem.toUpper();
    texto.remove('\r').remove('\n');
    texto = texto.left(380);
    return teste([&](BibliotecaElgin& b) { return b.Elgin_TerminaFechamentoCupom(texto); });
}

uint16_t ECF_ELGIN_URANO_TH::FechaCupom(uint16_t porta, const QString& ajuste, const QString&, const QString& mensagem,
                                        QString& r) {
    const std::optional<Valor> v = ValorDoTexto(ajuste);
    if (!v) return 12;
    QString texto = mensagem;
    texto.replace('\r', '\n');
    // The short close knows no adjustment: with one, the coupon is closed in its steps so the
    // discount or surcharge reaches the printer and cash pays the total after it.
    if (ArredondeValor(2, *v).bruto() != 0) {
        uint16_t resultado = IniciaFechamentoCupom(porta, ajuste, r);
        QString subtotal;
        if (resultado == 0) resultado = SubTotal(porta, subtotal);
        if (resultado == 0) resultado = EfetuaFormaPagamento(porta, QStringLiteral("DINHEIRO"), subtotal, r);
        if (resultado == 0) resultado = TerminaFechamentoCupom(porta, mensagem, r);
        return resultado;
    }
    return teste([&](BibliotecaElgin& b) { return b.Elgin_FechaCupomResumido(QStringLiteral("DINHEIRO"), texto); });
}

int ECF_ELGIN_URANO_TH::AbreCupomMostraErro(const QString&) {
    QString r;
    return AbreCupom(0, QString(), QString(), QString(), r) == 0 ? 1 : 10;
}

int ECF_ELGIN_URANO_TH::FechaCupomConferido(const QString&, const QString& mensagem) {
    QString r;
    return FechaCupom(0, QStringLiteral("0,00"), QString(), mensagem, r) == 0 ? 1 : 12;
}

uint16_t ECF_ELGIN_URANO_TH::DocumentoAberto(uint16_t porta, bool& aberto) {
    aberto = false;
    if (!AbrePorta(porta)) return 10;
    const auto t = leia(3, [](BibliotecaElgin& b, QByteArray& buf) { return b.Elgin_FlagsFiscaisStr(buf); });
    // A state that could not be read is not "nothing open": the flags' one to three digits.
    const auto flags = t && !t->isEmpty() && t->size() <= 3 ? CampoNumero(*t, 1, int(t->size())) : std::nullopt;
    if (!flags || *flags > 255) return 12;
    aberto = (*flags & 1) != 0;
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::CupomFiscalAberto(uint16_t porta, bool& aberto) { return DocumentoAberto(porta, aberto); }

// --- Day, readings and printer data -------------------------------------------------------------

uint16_t ECF_ELGIN_URANO_TH::ReducaoZ(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (teste([](BibliotecaElgin& b) { return b.Elgin_ReducaoZ(QString(), QString()); }) != 0) return 12;
    chame([](BibliotecaElgin& b) { return b.Elgin_NomeiaRelatorioGerencialMFD(QStringLiteral("0"), QStringLiteral("COMPROVANTE")); });
    // The new day's items cut to the cent, as the till works them out.
    QString ignorado;
    ProgramaArredondamento(porta, true, ignorado);
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::LeituraX(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaElgin& b) { return b.Elgin_LeituraX(); });
}

QStringList ECF_ELGIN_URANO_TH::LinhasImpr(const QByteArray& bytes) {
    QStringList linhas;
    QByteArray linha;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            linhas << Codec::deWin1252(linha);
            linha.clear();
            continue;
        }
        if (c == 27) {
            ++i;
            continue;
        }
        linha += c;
        if (linha.size() == 48) {
            linhas << Codec::deWin1252(linha);
            linha.clear();
        }
    }
    // The text after the last line end is part of the reading too.
    if (!linha.isEmpty()) linhas << Codec::deWin1252(linha);
    return linhas;
}

bool ECF_ELGIN_URANO_TH::apagueImpr() {
    // The text of an earlier reading is never taken for this one's.
    if (ApagueRetornoAnterior(caminho(frmMain().PastaPrograma, "impr.txt"))) return true;
    MostreMensagem(QStringLiteral("O arquivo de retorno anterior não pôde ser apagado"));
    return false;
}

bool ECF_ELGIN_URANO_TH::leiaImpr(QStringList& linhas) {
    QFile f(caminho(frmMain().PastaPrograma, "impr.txt"));
    if (!f.open(QIODevice::ReadOnly)) {
        MostreMensagem(QStringLiteral("O arquivo de retorno não pôde ser aberto"));
        return false;
    }
    linhas = LinhasImpr(f.readAll());
    return true;
}

uint16_t ECF_ELGIN_URANO_TH::LeituraXSerial(uint16_t, QString& r, QStringList& linhas) {
    r.clear();
    linhas.clear();
    if (!apagueImpr()) return 12;
    if (teste([](BibliotecaElgin& b) { return b.Elgin_LeituraXSerial(); }) != 0) return 12;
    QStringList lidas;
    if (!leiaImpr(lidas)) return 12;
    linhas = lidas.join('\r').split('\r');
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::AbreDia(uint16_t, const QString&, QString& r) {
    r.clear();
    return teste([](BibliotecaElgin& b) { return b.Elgin_AberturaDoDia(QStringLiteral("0"), QString()); });
}

uint16_t ECF_ELGIN_URANO_TH::DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) {
    d = {};
    if (!AbrePorta(porta)) return 10;
    const auto mfd = leia(1278, [](BibliotecaElgin& b, QByteArray& buf) { return b.Elgin_DadosUltimaReducaoMFD(buf); });
    if (mfd && mfd->contains(',')) {
        // The reduction counter's six digits, or the answer is another's.
        const std::optional<int64_t> contador = NumeroExato(mfd->split(',').value(1), 6);
        if (!contador) return 12;
        d.ContadorMFD = int32_t(*contador);
    }
    const std::optional<QStringList> campos =
        CamposUltimaReducao(leia(631, [](BibliotecaElgin& b, QByteArray& buf) { return b.Elgin_DadosUltimaReducao(buf); }));
    if (!campos) {
        d = {};
        return 12;
    }
    QStringList f = *campos;
    for (QString& c : f) c = c.toUpper().trimmed();
    // A value field that is no whole number of cents, or does not fit, makes the answer unread.
    bool lidos = true;
    const auto centavos = [&](const QString& c) {
        const std::optional<Valor> v = CampoCentavos(c, 1, int(c.size()));
        lidos = lidos && v;
        return v.value_or(Valor());
    };
    d.Modo = f[0].toInt() == 1;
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
    d.DataMovimento = dataElgin(f[13]);
    d.Acrescimo = centavos(f[14]);
    d.AcrescimoFinanceiro = centavos(f[15]);
    if (!lidos) {
        d = {};
        return 12;
    }
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::LeVariavel(uint16_t porta, const QString& variavel, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QString nome = variavel.trimmed().toUpper();
    if (nome == "00") {
        const auto t = leia(20, [](BibliotecaElgin& b, QByteArray& buf) { return b.Elgin_NumeroSerie(buf); });
        if (!t) return 12;
        r = t->trimmed().toUpper().left(20);
    } else if (nome == "DATA" || nome == "HORA") {
        QByteArray data(10, ' '), hora(10, ' ');
        if (chame([&](BibliotecaElgin& b) { return b.Elgin_DataHoraImpressora(data, hora); }) != 1) return 12;
        if (nome == "DATA") {
            r = dataElgin(TextoBuffer(data));
            if (r.isEmpty()) return 12;
        } else {
            const QString h = TextoBuffer(hora).trimmed();
            if (!CampoNumero(h, 1, 6)) return 12;
            // Hours, minutes and seconds, as every model gives them.
            r = h.left(2) + ':' + h.mid(2, 2) + ':' + h.mid(4, 2);
        }
    } else if (nome == "DATAULTREDUCAO") {
        const auto t = leia(6, [](BibliotecaElgin& b, QByteArray& buf) { return b.Elgin_DataMovimentoUltimaReducaoMFD(buf); });
        if (!t) return 12;
        r = dataElgin(*t);
        if (r.isEmpty()) r = QStringLiteral("00/00/0000");
    } else if (nome == "NUMERO_CAIXA") {
        const auto t = leia(4, [](BibliotecaElgin& b, QByteArray& buf) { return b.Elgin_NumeroCaixa(buf); });
        if (!t) return 12;
        r = QString::number(TextoToInteiro(ReturnSoDigitos(*t)));
    }
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::DataHoraReducao(uint16_t porta, QString& r) {
    return LeVariavel(porta, QStringLiteral("DATAULTREDUCAO"), r);
}

uint16_t ECF_ELGIN_URANO_TH::NumeroSerie(uint16_t porta, QString& r) { return LeVariavel(porta, QStringLiteral("00"), r); }

uint16_t ECF_ELGIN_URANO_TH::DataMovimento(uint16_t, QString& r) {
    r.clear();
    const auto t = leia(6, [](BibliotecaElgin& b, QByteArray& buf) { return b.Elgin_DataMovimento(buf); });
    if (!t) return 12;
    r = dataElgin(*t);
    return r.isEmpty() ? 12 : 0;
}

uint16_t ECF_ELGIN_URANO_TH::NumeroReducoes(uint16_t, int32_t& n) {
    n = -1;
    const auto t = leia(4, [](BibliotecaElgin& b, QByteArray& buf) { return b.Elgin_NumeroReducoes(buf); });
    const auto crz = t ? CampoNumero(*t, 1, 4) : std::nullopt;
    if (!crz || *crz <= 0) return 11;
    n = int32_t(*crz);
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::GrandeTotal(Valor& total) {
    total = {};
    QByteArray buffer = BufferSentinela(18);
    if (!AnalisaRetorno(chame([&](BibliotecaElgin& b) { return b.Elgin_GrandeTotal(buffer); }))) return 12;
    const auto v = CentavosExatos(TextoSentinela(buffer), 18);
    if (!v) return 12;
    total = *v;
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::LeituraMemoriaFiscalData(uint16_t porta, const QString& inicial, const QString& final_,
                                                      QChar tipo, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QString de = AjusteData(inicial), ate = AjusteData(final_);
    return teste([&](BibliotecaElgin& b) {
        return b.Elgin_LeituraMemoriaFiscalData(de.left(6) + de.right(2), ate.left(6) + ate.right(2), QString(tipo));
    });
}

uint16_t ECF_ELGIN_URANO_TH::LeituraMemoriaFiscalReducao(uint16_t porta, const QString& inicial, const QString& final_,
                                                         QChar, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([&](BibliotecaElgin& b) {
        return b.Elgin_LeituraMemoriaFiscalReducao(QString::number(TextoToInteiro(inicial.trimmed())),
                                                   QString::number(TextoToInteiro(final_.trimmed())), QStringLiteral("c"));
    });
}

uint16_t ECF_ELGIN_URANO_TH::LeituraMemoriaFiscalSerialData(uint16_t porta, const QString& inicial, const QString& final_,
                                                            QChar tipo, QString& r, QStringList& linhas) {
    r.clear();
    linhas.clear();
    if (!AbrePorta(porta)) return 10;
    if (!apagueImpr()) return 12;
    if (teste([&](BibliotecaElgin& b) {
            return b.Elgin_LeituraMemoriaFiscalSerialData(AjusteData(inicial), AjusteData(final_), QString(tipo));
        }) != 0)
        return 12;
    // A reading the library answered without its text is no reading.
    QStringList lidas;
    if (!leiaImpr(lidas)) return 12;
    if (!lidas.isEmpty()) linhas = lidas.join('\r').split('\r');
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::LeituraMemoriaFiscalSerialReducao(uint16_t porta, const QString& inicial,
                                                               const QString& final_, QChar, QString& r,
                                                               QStringList& linhas) {
    r.clear();
    linhas.clear();
    if (!AbrePorta(porta)) return 10;
    if (!apagueImpr()) return 12;
    if (teste([&](BibliotecaElgin& b) {
            return b.Elgin_LeituraMemoriaFiscalSerialReducao(IntToStrZeros(4, TextoToInteiro(inicial.trimmed())),
                                                             IntToStrZeros(4, TextoToInteiro(final_.trimmed())),
                                                             QStringLiteral("c"));
        }) != 0)
        return 12;
    // A reading the library answered without its text is no reading.
    QStringList lidas;
    if (!leiaImpr(lidas)) return 12;
    if (!lidas.isEmpty()) linhas = lidas.join('\r').split('\r');
    return 0;
}

// --- Reports, vouchers and non-fiscal operations ------------------------------------------------

uint16_t ECF_ELGIN_URANO_TH::RelatorioGerencial(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (teste([](BibliotecaElgin& b) { return b.Elgin_AbreRelatorioGerencial(QStringLiteral("2")); }) != 0) return 12;
    if (texto.isEmpty()) return 0;
    const QString t = QString(texto).replace('\r', '\n');
    return teste([&](BibliotecaElgin& b) { return b.Elgin_RelatorioGerencial(t); });
}

uint16_t ECF_ELGIN_URANO_TH::FechaRelatorioGerencial(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaElgin& b) { return b.Elgin_FechaRelatorioGerencial(); });
}

uint16_t ECF_ELGIN_URANO_TH::imprimaBlocos(const QStringList& linhas, bool vinculado) {
    QString bloco;
    const auto envie = [&]() -> bool {
        if (bloco.isEmpty()) return true;
        const bool ok = teste([&](BibliotecaElgin& b) {
                            return vinculado ? b.Elgin_UsaComprovanteNaoFiscalVinculado(bloco) : b.Elgin_RelatorioGerencial(bloco);
                        }) == 0;
        if (ok) bloco.clear();
        return ok;
    };
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas[i];
        if (bloco.size() >= 300) envie();
        if (linha.startsWith(QLatin1String("@DELAY"))) {
            if (!envie()) return 12;
            camada::Pausa(2000);
        } else if (linha.startsWith(QLatin1String("@CDB"))) {
            if (!envie()) return 12;
            QString ignorado;
            ImprimeCodigoBarras(ReturnSoDigitos(linha), 100, ignorado);
        } else if (linha.startsWith(QLatin1String("@CORTE"))) {
            if (!envie()) return 12;
            chame([](BibliotecaElgin& b) { return b.Wind_AcionaGuilhotina(1); });
        } else {
            bloco += linha + '\n';
            if ((bloco.size() > 299 || i == linhas.size() - 1) && !envie()) return 12;
        }
        QCoreApplication::processEvents();
    }
    return envie() ? 0 : 12;
}

uint16_t ECF_ELGIN_URANO_TH::relatorio(uint16_t porta, const QString& indice, bool nomeado, const QStringList& linhas,
                                       int copias) {
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    chame([](BibliotecaElgin& b) { return b.Elgin_FechaRelatorioGerencial(); });
    for (int c = 0; c < qMax(copias, 1); ++c) {
        if (teste([&](BibliotecaElgin& b) {
                return nomeado ? b.Elgin_AbreRelatorioGerencialMFD(indice) : b.Elgin_AbreRelatorioGerencial(indice);
            }) != 0)
            return 12;
        if (imprimaBlocos(linhas, false) != 0) return 12;
        if (teste([](BibliotecaElgin& b) { return b.Elgin_FechaRelatorioGerencial(); }) != 0) return 12;
    }
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int copias, QString& r) {
    r.clear();
    return relatorio(porta, QStringLiteral("2"), false, linhas, copias);
}

uint16_t ECF_ELGIN_URANO_TH::ImprimeRelatorioGerencialNomeado(uint16_t porta, const QString& titulo,
                                                              const QStringList& linhas, int copias, QString& r) {
    r.clear();
    return relatorio(porta, QString::number(ECF_IndiceRelatorioGerencial(titulo)), true, linhas, copias);
}

uint16_t ECF_ELGIN_URANO_TH::AbreComprovanteNaoFiscalVinculado(uint16_t porta, const QString& forma, int, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (PagamentosCupom.chaves.isEmpty()) return 12;
    for (const qsizetype i : PagamentosCupom.ordemVinculado(forma))
        if (chame([&](BibliotecaElgin& b) {
                return b.Elgin_AbreComprovanteNaoFiscalVinculado(PagamentosCupom.chaves[i], PagamentosCupom.valores[i], QString());
            }) == 1)
            return 0;
    AnalisaRetorno(UltimoResultadoDLL);
    return 12;
}

uint16_t ECF_ELGIN_URANO_TH::UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QString t = QString(texto).replace('\r', '\n');
    return teste([&](BibliotecaElgin& b) { return b.Elgin_UsaComprovanteNaoFiscalVinculado(t); });
}

uint16_t ECF_ELGIN_URANO_TH::FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        if (chame([](BibliotecaElgin& b) { return b.Elgin_FechaComprovanteNaoFiscalVinculado(); }) == 1) return 0;
        camada::Pausa(1000);
    }
    AnalisaRetorno(UltimoResultadoDLL);
    return 12;
}

uint16_t ECF_ELGIN_URANO_TH::ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma,
                                                         const QStringList& linhas, int copias, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (linhas.size() >= 301) return ImprimaRelatorioGerencial(porta, linhas, copias, r);
    QStringList todas = linhas;
    for (int c = 1; c < copias; ++c) todas << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << linhas;
    if (AbreComprovanteNaoFiscalVinculado(porta, forma, coo, r) != 0) {
        MostreMensagem(QStringLiteral("ELGIN: Não foi possível abrir o comprovante vinculado!"));
        return 12;
    }
    if (imprimaBlocos(todas, true) != 0) return 12;
    return FechaComprovanteNaoFiscalVinculado(porta, r);
}

uint16_t ECF_ELGIN_URANO_TH::SangriaSuprimento(uint16_t, const QString& tipo, const QString& valor, QString& r) {
    r.clear();
    const std::optional<Valor> v = ValorDoTexto(valor);
    const QString t = tipo.trimmed().toUpper();
    if (!v || (t != "SA" && t != "SU")) return 12;
    // A withdrawal the printer did not print is not recorded as printed.
    if (t == "SA") return teste([&](BibliotecaElgin& b) { return b.Elgin_Sangria(valorElginTexto(*v, 2)); });
    return teste([&](BibliotecaElgin& b) { return b.Elgin_Suprimento(valorElginTexto(*v, 2), QStringLiteral("DINHEIRO")); });
}

uint16_t ECF_ELGIN_URANO_TH::RecebimentoNaoFiscal(uint16_t, int indice, const QString& formaRecebida, const QString& valor,
                                                  QString& r) {
    r.clear();
    QString forma = formaRecebida;
    if (!frmMain().FormasPagamentoECF_Nomes.contains(forma)) {
        MostreInformacao(QStringLiteral("A forma de pagamento selecionada (%1) não está cadastrada no ECF.\rO recebimento "
                                        "não fiscal será finalizado com a forma de pagamento DINHEIRO.")
                             .arg(forma));
        forma = QStringLiteral("DINHEIRO");
    }
    return chame([&](BibliotecaElgin& b) { return b.Elgin_RecebimentoNaoFiscal(IntToStrZeros(2, indice), valor, forma); }) == 1
               ? 0
               : 12;
}

void ECF_ELGIN_URANO_TH::AcionaGaveta(uint16_t porta) {
    if (AbrePorta(porta)) chame([](BibliotecaElgin& b) { return b.Elgin_AcionaGaveta(); });
}

void ECF_ELGIN_URANO_TH::ConfiguraCodigoBarras() {
    chame([](BibliotecaElgin& b) { return b.Elgin_ConfiguraCodigoBarrasMFD(100, 0, 2, 1, 0); });
}

uint16_t ECF_ELGIN_URANO_TH::ImprimeCodigoBarras(const QString& digitos, int, QString& r) {
    r.clear();
    const QString codigo = digitos.trimmed().rightJustified(14, '0');
    chame([&](BibliotecaElgin& b) { return b.Elgin_CodigoBarrasCODE39MFD(codigo); });
    return 0;
}

// --- Identity and fiscal files ------------------------------------------------------------------

uint16_t ECF_ELGIN_URANO_TH::MarcaModeloTipo(QString& marca, QString& modelo, QString& tipo) {
    marca.clear();
    modelo.clear();
    tipo.clear();
    QByteArray ma(15, ' '), mo(20, ' '), ti(7, ' ');
    if (chame([&](BibliotecaElgin& b) { return b.Elgin_MarcaModeloTipoImpressoraMFD(ma, mo, ti); }) != 1) return 12;
    marca = TextoBuffer(ma).trimmed();
    modelo = TextoBuffer(mo).trimmed();
    tipo = TextoBuffer(ti).trimmed();
    return 0;
}

Valor ECF_ELGIN_URANO_TH::CNPJ() {
    QByteArray buffer(20, ' ');
    if (!AnalisaRetorno(chame([&](BibliotecaElgin& b) { return b.Elgin_CNPJMFD(buffer); }))) return {};
    const QString digitos = ReturnSoDigitos(TextoBuffer(buffer));
    return CPFCNPJValido(digitos) ? Valor::deInteiro(digitos.toLongLong()) : Valor();
}

uint16_t ECF_ELGIN_URANO_TH::DadosSoftwareBasico(QString& usuario, QString& substituicoes, QString& softwareBasico,
                                                 QChar& memoriaAdicional) {
    usuario.clear();
    substituicoes.clear();
    softwareBasico.clear();
    memoriaAdicional = ' ';
    QByteArray data(6, ' '), hora(6, ' ');
    if (chame([&](BibliotecaElgin& b) { return b.Elgin_DataHoraSoftwareBasico(data, hora); }) != 1) return 12;
    const QString d = dataElgin(TextoBuffer(data)), h = TextoBuffer(hora).trimmed();
    if (d.isEmpty() || !CampoNumero(h, 1, 6)) return 12;
    usuario = softwareBasico = d + ' ' + h.left(2) + ':' + h.mid(2, 2) + ':' + h.mid(4, 2);
    substituicoes = QStringLiteral("1");
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::VersaoFirmware(QString& r) {
    r.clear();
    const auto t = leia(8, [](BibliotecaElgin& b, QByteArray& buf) { return b.Elgin_VersaoFirmware(buf); });
    if (!t) return 12;
    r = t->trimmed();
    return 0;
}

uint16_t ECF_ELGIN_URANO_TH::EspelhoMFD(uint16_t porta, const QString& inicial, const QString& final_, uint16_t tipo,
                                        QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString de = inicial, ate = final_, kind, usuario;
    if (tipo == 1) {
        const QString a = AjusteData(inicial), b = AjusteData(final_);
        de = ReturnSoDigitos(a.left(6) + a.right(2));
        ate = ReturnSoDigitos(b.left(6) + b.right(2));
        kind = QStringLiteral("1");
    } else if (tipo == 2) {
        de = IntToStrZeros(6, TextoToInteiro(inicial.trimmed()));
        ate = IntToStrZeros(6, TextoToInteiro(final_.trimmed()));
        kind = QStringLiteral("2");
        usuario = QStringLiteral("1");
    }
    QDir().mkpath(frmMain().PastaTemp);
    const QString download = caminho(frmMain().PastaTemp, "DOWNLOAD.MFD"), retorno = caminho(frmMain().PastaTemp, "RETORNO.TXT");
    if (teste([&](BibliotecaElgin& b) { return b.Elgin_DownloadMFD(download, kind, de, ate, usuario); }) != 0) return 12;
    if (teste([&](BibliotecaElgin& b) {
            return b.Elgin_FormatoDadosMFD(download, retorno, QStringLiteral("0"), kind, QString(), QString(), usuario);
        }) != 0)
        return 12;
    return EntregueArquivoFiscal(retorno, QStringLiteral("EspelhoMFD"));
}

uint16_t ECF_ELGIN_URANO_TH::ArquivoMFAto1704(uint16_t, const QString& inicial, const QString& final_, QString& r) {
    r.clear();
    EstadoMain& e = frmMain();
    QByteArray serie(21, ' ');
    // Every failure is 12: the library's own value may be 0, which would read as success.
    if (!AnalisaRetorno(chame([&](BibliotecaElgin& b) { return b.Elgin_NumeroSerie(serie); }))) return 12;
    const QDate de = QDate::fromString(AjusteData(inicial), "dd/MM/yyyy"), ate = QDate::fromString(AjusteData(final_), "dd/MM/yyyy");
    if (!de.isValid() || !ate.isValid()) return 12;
    QDir().mkpath(e.PastaTemp);
    const QString memoria = caminho(e.PastaTemp, "Elgin_Memorias.tdm"), arquivo = caminho(e.PastaTemp, "ArqMF1704.txt");
    // An earlier download left in place would pass for this one's when the library writes none.
    QFile::remove(memoria);
    QFile::remove(arquivo);
    if (!AnalisaRetorno(chame([&](BibliotecaElgin& b) { return b.Elgin_LeMemoriasBinario(memoria, TextoBuffer(serie), 0); })))
        return 12;
    e.ProcessandoAbrir(QStringLiteral("Realizando o download da MFD, aguarde..."));
    int anterior = -1;
    for (int polls = 0; polls < 3000; ++polls) {
        int status = 0, fim = 0, total = 0, feito = 0;
        QString mensagem;
        if (chame([&](BibliotecaElgin& b) { return b.Elgin_LeStatusGeraBinario(status, fim, total, feito, mensagem); }) == 0) break;
        if (status != anterior) e.ProcessandoAbrir(mensagem);
        anterior = status;
        if (total > 0) e.ProcessandoProgresso(int(int64_t(feito) * 100 / total));
        QCoreApplication::processEvents();
        if (fim != 0 || status == 256 || status == 512 || status == 768 || status == 1024) break;
        camada::Pausa(100);
    }
    uint16_t resultado = 12;
    if (!QFile::exists(memoria)) MostreErro(QStringLiteral("Arquivo da MFD não localizado!"));
    else if (AnalisaRetorno(chame([&](BibliotecaElgin& b) {
                 return b.Elgin_GeraArquivoATO17Binario(memoria, arquivo, de.toString("yyyyMMdd"), ate.toString("yyyyMMdd"), 'D',
                                                        QStringLiteral("01"), QStringLiteral("MF"));
             })) &&
             QFile::exists(arquivo)) {
        // Signed only once read whole.
        QStringList linhas;
        if (LeiaArquivoExternoRelatando(arquivo, linhas)) {
            if (!linhas.isEmpty() && linhas.last().startsWith(QLatin1String("EAD"))) linhas.removeLast();
            if (SaveFileFromStringList(arquivo, linhas))
                resultado = EntregueArquivoFiscal(arquivo, QStringLiteral("Arquivo Eletrônico da MF AC1704"));
        }
    }
    e.ProcessandoFechar();
    return resultado;
}

uint16_t ECF_ELGIN_URANO_TH::GereArquivoCAT52(uint16_t porta, const QString& inicial, const QString& final_, int modo,
                                              const QString& pasta) {
    FonteCAT52 fonte;
    fonte.arquivoMemoria = QStringLiteral("ELGIN.TDM");
    fonte.numeroSerie = [this]() -> std::optional<QString> {
        if (BibliotecaLeituraMemorias* l = bibliotecaLeituraMemorias()) l->DLLReadDefineBaudRate(115200);
        QByteArray serie(20, ' ');
        if (chame([&](BibliotecaElgin& b) { return b.Elgin_NumeroSerie(serie); }) != 1) return std::nullopt;
        return TextoBuffer(serie).trimmed().toUpper().left(20);
    };
    return ::GereArquivoCAT52(porta, inicial, final_, modo == 1, pasta, fonte);
}
