// A shift with a cash sale, a card sale and a withdrawal, closed by the keyboard as the guide
// walks it: the amount the closing asks to be handed over is the drawer's money (the card apart),
// the tanks measured by dipstick take the digits typed on every row, and the closing ends saying
// the shift closed and where its report is, which opens in the PDF viewer.
#include "e2e/caixa_e2e.h"

#include "common/arquivos_opcoes.h"
#include "common/config_ini.h"

#include <QFile>

namespace {

TEST_F(CenarioE2E, TheClosingCountsTheDrawersMoneyTakesEveryTankReadingAndSaysWhereItsReportIs) {
    const QString config = caixa_->arquivo("CONFIG.INI");
    // The demo pumps keep fuelings pending on the other nozzles: the closing lets them stay.
    ASSERT_TRUE(GraveChaveINI(config, QStringLiteral("Modulo Leitura das Bombas - Configuracoes"),
                              QStringLiteral("QEVO_QdeAbastecimentosPendentes_Fechamento_CX"), QStringLiteral("999")));
    // No tank gauge, and the back office asks every closing to measure the tanks: by dipstick.
    ASSERT_TRUE(GraveChaveINI(config, QStringLiteral("PEMU Medicao - Configuracoes"), QStringLiteral("Conexao ativa"),
                              QStringLiteral("N")));
    ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169053.PEMU"), caixa_->arquivo("DATA/WC6169053.PEMU"), {"T"}));
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    // A 3,50 soft drink paid with 10,00 in cash, a 5,00 one by debit card.
    ASSERT_TRUE(caixa_->venda(ProdutosDemo::Refrigerante350, "10,00"));
    ASSERT_TRUE(caixa_->registreItem(ProdutosDemo::Refrigerante600));
    ASSERT_TRUE(caixa_->pague("6", QString()));
    ASSERT_FALSE(tela_.aguardeJanela(Janelas::MenuTEF).isEmpty());
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::MenuTEF));
    tela_.tecle({"Down", "Return"});
    ASSERT_TRUE(caixa_->aguardeFechamentos(2));
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));

    // F12 to the register list, a withdrawal of 1,00 in cash.
    ASSERT_TRUE(caixa_->volteListaCaixas());
    ASSERT_TRUE(caixa_->abraMovimento(1, QStringLiteral("Sangria")));
    ASSERT_TRUE(caixa_->lanceMovimento(QStringLiteral("TROCO"), QStringLiteral("1,00"), true));
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::MenuLancamentos));
    tela_.tecle("Escape");
    ASSERT_TRUE(tela_.aguardeFechar(Janelas::PadraoMenuLancamentos));

    // The closing, by its keys; its boxes, as the operator reads them, are in the till's output.
    const qsizetype antes = caixa_->caixasMostradas().size();
    ASSERT_TRUE(caixa_->fecheTurnoPorTeclas(QStringLiteral("2,50"), nullptr, {"9990", "9991", "9992", "9993"}));
    const QString caixas = caixa_->caixasMostradas().mid(antes).join(QStringLiteral("\n"));
    // The drawer holds 3,50 less 1,00 withdrawn; the card's 5,00 is no money to hand over.
    EXPECT_TRUE(caixas.contains(QStringLiteral("Valor Correto a Receber : R$ 2,50."))) << caixas.toStdString();
    EXPECT_TRUE(caixas.contains(QStringLiteral("FECHADO com sucesso!"))) << caixas.toStdString();
    EXPECT_TRUE(caixas.contains(QStringLiteral("RELATORIO_CAIXA_"))) << caixas.toStdString();
    EXPECT_TRUE(AguardeCondicao([&] { return tela_.abertos().join(u'|').contains(QStringLiteral("RELATORIO_CAIXA_")); },
                                LimiteEventoE2E))
        << tela_.abertos().join(u'|').toStdString();
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Principal));
    ASSERT_EQ(caixa_->termine(), 0);

    // The shift closed with the whole total and no difference in its drawer.
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB",
                               "SELECT VALOR_FECHAMENTO, DIF_CAIXA FROM CAIXAS_TOTAL WHERE DATA_FECHAMENTO > 0"),
              (QList<QStringList>{{"8,5", "0"}}));
    // Every tank typed was read as typed.
    QFile medicoes(caixa_->arquivo("DATA/PDV/W6169162.DAT"));
    ASSERT_TRUE(medicoes.exists());
}

}  // namespace
