#include "printers/ecf_itautec_v700.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/servicos_driver.h"
#include "printers/tabelas_ecf.h"

#include <QCoreApplication>

using namespace driverecf;

namespace itautecv700 {

QString dinheiroV700(Valor v) { return ValorToTexto(ArredondeValor(2, v)); }

QString maiusculasV700(QString t) {
    for (QChar& c : t)
        if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 32);
    return t;
}

QStringList copiasV700(const QStringList& linhas, int n) {
    QStringList todas = linhas;
    for (int c = 1; c < n; ++c) todas << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << linhas;
    return todas;
}

}  // namespace itautecv700

using namespace itautecv700;

ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700& DriverItautecV700() {
    static ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700 d;
    return d;
}

bool ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::tresEBR() const { return frmMain().ECF_Itautec3EBR; }

BibliotecaECFAPI* ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::biblioteca() {
    return tresEBR() ? bibliotecaECFITAAPI() : bibliotecaECFAPI();
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::ResetaImpressora(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const int tipo = tresEBR() ? 2 : 4;
    return teste([&](BibliotecaECFAPI& b) { return b.E4Reset(tipo); });
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::LeAliquotas(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    EstadoMain& e = frmMain();
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    for (int registro = 20; registro <= 29; ++registro) {
        QByteArray legenda(256, '\0'), segundo(256, '\0');
        if (chame([&](BibliotecaECFAPI& b) { return b.E4VerRP(registro, legenda, segundo); }) != 0) break;
        e.IndicesAliquotasECF << QString::number(registro);
        e.AliquotasECF << "T" + TextoAliquotaECF(ValorDoTexto(TextoBuffer(legenda)).value_or(Valor()));
    }
    return 0;
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::AbreCupom(uint16_t porta, const QString&, const QString&, const QString&,
                                                         QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaECFAPI& b) { return b.E4IniCP(2, QStringLiteral(" ")); });
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::CancelaItemAnterior(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const int ultimo = AliquotaUltimoItem.trimmed().toInt();
    return teste([&](BibliotecaECFAPI& b) { return b.E4CanIt(ultimo, 0, QStringLiteral("0,00"), QStringLiteral("CANCELAMENTO")); });
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::CancelaItemGenerico(uint16_t porta, uint16_t item, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const int ultimo = AliquotaUltimoItem.trimmed().toInt();
    return teste([&](BibliotecaECFAPI& b) { return b.E4CanIt(ultimo, item, QStringLiteral("0,00"), QStringLiteral("CANCELAMENTO")); });
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::CancelaCupom(uint16_t, QString& r) {
    r.clear();
    return teste([](BibliotecaECFAPI& b) { return b.E4CanCup(); });
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::SubTotal(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QByteArray valor(256, '\0');
    if (tente(11, 500, false, [&](BibliotecaECFAPI& b) { return b.E4InfCup(504, valor); }) != 0) {
        MostraErro(uint16_t(UltimoResultadoDLL));
        return 12;
    }
    const std::optional<QString> t = DigitosECFAPI(valor, LarguraECFAPI::SubTotal);
    if (!t) return 12;
    r = TextoDeCentavos(*CampoNumero(*t, 1, LarguraECFAPI::SubTotal));
    // Cents that do not fit a value are no subtotal.
    if (r.isEmpty()) return 12;
    return 0;
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::NumeroCupom(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QByteArray valor(256, '\0');
    if (tente(11, 500, true, [&](BibliotecaECFAPI& b) { return b.E4ValAtu(3, valor); }) != 0) {
        MostraErro(uint16_t(UltimoResultadoDLL));
        return 12;
    }
    const std::optional<QString> t = DigitosECFAPI(valor, LarguraECFAPI::Cupom);
    if (!t) return 12;
    r = *t;
    return 0;
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::IniciaFechamentoCupom(uint16_t porta, const QString& ajuste, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<Valor> v = ValorDoTexto(ajuste.trimmed().isEmpty() ? QStringLiteral("0") : ajuste);
    if (!v) return 12;
    const Valor a = ArredondeValor(2, *v);
    if (a.bruto() > 0) return teste([&](BibliotecaECFAPI& b) { return b.E4AcrCup(0, dinheiroV700(a), QStringLiteral("ACRESCIMO")); });
    if (a.bruto() < 0) return teste([&](BibliotecaECFAPI& b) { return b.E4DesCup(0, dinheiroV700(-a), QStringLiteral("DESCONTO")); });
    return 0;
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::encerre(const QString& mensagem) {
    if (chame([](BibliotecaECFAPI& b) { return b.E4TotCup(); }) != 0) {
        MostreErro(QStringLiteral("ITAUTEC: Erro ao totalizar cupom fiscal!"));
        MostraErro(uint16_t(UltimoResultadoDLL));
        return 12;
    }
    for (const QString& pedaco : maiusculasV700(mensagem).split('\r')) {
        if (pedaco.isEmpty()) continue;
        if (teste([&](BibliotecaECFAPI& b) { return b.E4Print(pedaco + '\r'); }) != 0) return 12;
    }
    return teste([](BibliotecaECFAPI& b) { return b.E4FimCup(); });
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::FechaCupom(uint16_t porta, const QString& ajuste, const QString&,
                                                         const QString& mensagem, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString ignorado;
    if (const uint16_t resultado = IniciaFechamentoCupom(porta, ajuste, ignorado); resultado != 0) return resultado;
    return encerre(mensagem);
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::TerminaFechamentoCupom(uint16_t porta, const QString& mensagem, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return encerre(mensagem);
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::ReducaoZ(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (teste([](BibliotecaECFAPI& b) { return b.E4IniCup(5); }) != 0) return 12;
    return teste([](BibliotecaECFAPI& b) { return b.E4FimCup(); });
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::LeituraX(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (teste([](BibliotecaECFAPI& b) { return b.E4IniCup(4); }) != 0) return 12;
    return teste([](BibliotecaECFAPI& b) { return b.E4FimCup(); });
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::AberturaDoDia(uint16_t porta, QString& r) {
    r.clear();
    return porta;
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::RelatorioGerencial(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    chame([](BibliotecaECFAPI& b) { return b.E4IniCup(4); });
    return teste([&](BibliotecaECFAPI& b) { return b.E4Print(texto); });
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int n,
                                                                         QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    const QStringList todas = driverecf::LinhasNaLargura(copiasV700(linhas, qMax(n, 1)), 40);
    if (chame([](BibliotecaECFAPI& b) { return b.E4IniCup(4); }) != 0) {
        MostreErro(QStringLiteral("ITAUTEC: Erro ao abrir Leitura X para relatório gerencial!"));
        return 12;
    }
    // The reading prints first: the first line is sent again while the printer is busy with it,
    // within the deadline, instead of a fixed wait of seconds.
    for (qsizetype i = 0; i < todas.size(); ++i) {
        const QString linha = todas[i] + fimLinha();
        const int resultado = i == 0 ? tente(1000, 100, true, [&](BibliotecaECFAPI& b) { return b.E4Print(linha); })
                                     : chame([&](BibliotecaECFAPI& b) { return b.E4Print(linha); });
        if (resultado != 0) {
            MostraErro(uint16_t(UltimoResultadoDLL));
            return 12;
        }
    }
    if (tente(1000, 100, true, [](BibliotecaECFAPI& b) { return b.E4FimCup(); }) != 0) {
        MostraErro(uint16_t(UltimoResultadoDLL));
        return 12;
    }
    return 0;
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([&](BibliotecaECFAPI& b) { return b.E4Print(texto + fimLinha()); });
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaECFAPI& b) { return b.E4FimCup(); });
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma,
                                                                           const QStringList& linhas, int n, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    if (linhas.size() > 100) return ImprimaRelatorioGerencial(porta, linhas, n, r);
    const QStringList todas = copiasV700(linhas, qMax(n, 1));
    QString ignorado;
    if (const uint16_t resultado = AbreComprovanteNaoFiscalVinculado(porta, forma, coo, ignorado); resultado != 0) return resultado;
    for (const QString& linha : todas) {
        if (const uint16_t resultado = UsaComprovanteNaoFiscalVinculado(porta, linha, ignorado); resultado != 0) return resultado;
        QCoreApplication::processEvents();
    }
    camada::Pausa(1000);
    return FechaComprovanteNaoFiscalVinculado(porta, r);
}

uint16_t ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700::SangriaSuprimento(uint16_t, const QString& tipo, const QString&, QString& r) {
    r.clear();
    // The v7.00 printers print no withdrawal or supply: the cash area is told so, instead of a
    // document taken as printed.
    MostreMensagem(QStringLiteral("(ITAUTEC) %1 não disponível neste modelo de ECF.").arg(tipo == "SU" ? "Suprimento" : "Sangria"));
    return 12;
}
