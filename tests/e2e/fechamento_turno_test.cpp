// A shift with a fueling and a shop item sold is closed by the keyboard from the register list:
// the closing form, its questions and the amount in hand declared. The closing leaves the shift's
// export file for the back office with its signature, and the shift's cash report on the printer
// and in a PDF.
#include "e2e/caixa_e2e.h"

#include "common/codec.h"
#include "common/config_ini.h"
#include "common/lista_controle.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"

#include <QDir>
#include <algorithm>
#include <QFile>

namespace {

// The fields of one line of the export file: each value is framed by the separator 0xFE.
QStringList camposExportacao(const QString& linha) {
    const QString sep = QString(QChar(0x00FE));
    if (!linha.startsWith(sep) || !linha.endsWith(sep)) return {};
    return linha.mid(1, linha.size() - 2).split(sep + sep);
}

QList<QStringList> linhasComTag(const QList<QStringList>& linhas, const QString& tag) {
    QList<QStringList> com;
    for (const QStringList& l : linhas)
        if (l.value(0) == tag) com << l;
    return com;
}

TEST_F(CenarioE2E, AShiftWithFuelAndShopSalesIsClosedByTheKeyboardAndExported) {
    // The demo pumps keep fuelings pending on the other nozzles: the closing lets them stay
    // pending (they go to the export as such) instead of refusing the closing.
    ASSERT_TRUE(GraveChaveINI(caixa_->arquivo("CONFIG.INI"), QStringLiteral("Modulo Leitura das Bombas - Configuracoes"),
                              QStringLiteral("QEVO_QdeAbastecimentosPendentes_Fechamento_CX"), QStringLiteral("999")));
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    // Nozzle 1, 20,000 L of GASOLINA COMUM at 5,799 = 115,98, and a 3,50 soft drink: 119,48.
    ASSERT_TRUE(caixa_->vendaAbastecimento(0));
    ASSERT_TRUE(caixa_->registreItem(ProdutosDemo::Refrigerante350));
    ASSERT_TRUE(caixa_->pague("1", "200,00"));
    ASSERT_TRUE(caixa_->aguardeNoJornal("TROCO R$                                   80,52"));
    ASSERT_TRUE(caixa_->aguardeFechamentos(1));

    // F12 back to the register list, F10 on the open shift: the closing form, F4 closes.
    ASSERT_TRUE(caixa_->volteListaCaixas());
    QString exportado;
    ASSERT_TRUE(caixa_->fecheTurnoPorTeclas(QStringLiteral("120,00"), &exportado));
    const QDir share(caixa_->arquivo("DATA/SHARE"));
    // The cash report printed to its end.
    ASSERT_TRUE(AguardeCondicao(
        [&] {
            bool relatorio = false;
            for (const QString& linha : caixa_->jornal()) {
                if (linha.contains(QStringLiteral(".RELATORIO DE VENDAS POR CAIXA."))) relatorio = true;
                if (relatorio && linha.startsWith(QStringLiteral("CMD FechaRelatorioGerencial"))) return true;
            }
            return false;
        },
        60000))
        << "the cash report was not printed";
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Principal));
    ASSERT_EQ(caixa_->termine(), 0);

    // The shift is closed with the amount declared and its difference.
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB",
                               "SELECT VALOR_FECHAMENTO, DIF_CAIXA FROM CAIXAS_TOTAL WHERE DATA_FECHAMENTO > 0"),
              (QList<QStringList>{{"119,48", "0,52"}}));

    // The signature proves the file is the one the till wrote.
    const QString exportacao = share.filePath(exportado);
    EXPECT_TRUE(ArquivoSGNValido(exportacao, ConstantesVerificacao::ExportacaoLarguraAssinatura));
    QFile f(exportacao);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QStringList> linhas;
    for (const QString& l : Codec::deWin1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        linhas << camposExportacao(l);
        // The lines of the shift, its coupons, their items and the nozzles end with the check of
        // the rest of the line, which the back office verifies.
        const QString tag = linhas.last().value(0);
        if (tag != "00" && tag != "01" && tag != "02" && tag != "03") continue;
        const QString verificacao = linhas.last().value(linhas.last().size() - 1);
        const QString resto = l.left(l.size() - verificacao.size() - 2);
        EXPECT_EQ(verificacao, ReturnHashSenha(resto, QChar(0x00FE), ConstantesVerificacao::ExportacaoDivisor)) << l.toStdString();
    }
    // The shift: opening 0,00, no withdrawal or supply, 119,48 sold and 0,52 over.
    const auto turno = linhasComTag(linhas, "00");
    ASSERT_EQ(turno.size(), 1);
    EXPECT_EQ(turno[0].mid(5, 5), (QStringList{"0.00", "0.00", "0.00", "119.48", "0.52"})) << turno[0].join('|').toStdString();
    EXPECT_EQ(exportado, turno[0].value(2).remove('/') + ".001");
    // The coupon, paid with 200,00 in cash (form 1), and its two items.
    const auto cupons = linhasComTag(linhas, "01");
    ASSERT_EQ(cupons.size(), 1);
    EXPECT_EQ(cupons[0].value(7), "119.48") << cupons[0].join('|').toStdString();
    EXPECT_EQ(cupons[0].mid(8, 2), (QStringList{"0001", "200.00"})) << cupons[0].join('|').toStdString();
    const auto itens = linhasComTag(linhas, "02");
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0].mid(3, 4), (QStringList{"001", "20.000", "5.799", "115.98"})) << itens[0].join('|').toStdString();
    EXPECT_EQ(itens[1].mid(3, 5), (QStringList{"001001", "1.000", "3.500", "3.50", "7890001000009"}))
        << itens[1].join('|').toStdString();
    // Nozzle 1's totalizers moved by the 20 litres sold; the other nozzles are listed unmoved.
    const auto bicos = linhasComTag(linhas, "03");
    ASSERT_EQ(bicos.size(), 8);
    EXPECT_EQ(bicos[0].mid(1, 3), (QStringList{"001", "100000.000", "100020.000"})) << bicos[0].join('|').toStdString();

    // The fuelings still pending at the closing (at least those of nozzles 2 to 5, none sold) are
    // kept with the shift and exported with it.
    const auto turnos = caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT INDEXFIELD FROM CAIXAS_TOTAL");
    ASSERT_EQ(turnos.size(), 1);
    const auto pendentes = caixa_->consulte(
        "PEMUPDV_SERVER.FDB", "SELECT COUNT(*) FROM CAIXAS_ABASTECIMENTOS_PENDENTES WHERE INDEXFIELD = " + turnos[0][0]);
    EXPECT_GE(pendentes.value(0).value(0).toInt(), 4) << "pending fuelings kept with the shift";
    EXPECT_EQ(QString::number(linhasComTag(linhas, "48").size()), pendentes.value(0).value(0))
        << "pending fuelings in the export";

    // The cash report: on the printer (sales by product, one coupon of 119,48) and as a PDF.
    const auto linhasRelatorio = [&](const QStringList& trechos) {
        int n = 0;
        // The printed lines (the commands that sent them carry the same text).
        for (const QString& linha : caixa_->jornal())
            n += linha.startsWith(QStringLiteral("IMP ")) &&
                 std::all_of(trechos.begin(), trechos.end(), [&](const QString& t) { return linha.contains(t); });
        return n;
    };
    EXPECT_EQ(linhasRelatorio({"1 CF EMITIDO ", " 119,48 "}), 1);
    EXPECT_EQ(linhasRelatorio({"20 L GASOLINA COMUM ", " 115,98"}), 1);
    EXPECT_EQ(linhasRelatorio({"1 U REFRIGERANTE COLA ", " 3,50"}), 1);
    // The totalizers' control report goes on paper with the closing, and is no absent feature.
    EXPECT_GE(linhasRelatorio({"#CE:B"}), 1);
    QFile ausentes(caixa_->arquivo("LOG/PDV/FUNCIONALIDADES AUSENTES.LOG"));
    if (ausentes.open(QIODevice::ReadOnly))
        EXPECT_EQ(QString::fromUtf8(ausentes.readAll()).count(QStringLiteral("controle de encerrantes")), 0);
    const QStringList relatorios =
        QDir(caixa_->arquivo("DATA/PDV/RELATORIOS")).entryList({"RELATORIO_CAIXA_*.pdf"}, QDir::Files);
    ASSERT_EQ(relatorios.size(), 1);
    QFile pdf(caixa_->arquivo("DATA/PDV/RELATORIOS/" + relatorios[0]));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

}  // namespace
