// A power cut (SIGKILL) with the payment screen up: the next start cancels the coupon left open
// on the printer, and the till sells again; nothing is stored for the lost sale.
#include "e2e/caixa_e2e.h"

namespace {

TEST_F(CenarioE2E, SigkillInThePaymentScreenIsRecoveredAtTheNextStart) {
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    ASSERT_TRUE(caixa_->registreItem(ProdutosDemo::Refrigerante350));
    tela_.tecle("F11");
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Pagamento));
    caixa_->mate();
    // What the till started dies with it and keeps no database open for the restart.
    EXPECT_TRUE(AguardeCondicao([&] { return !caixa_->grupoVivo(); }, 10000)) << "a process the till started outlived it";

    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->retomeTelaVendas());
    ASSERT_TRUE(caixa_->aguardeNoJornal("CUPOM FISCAL CANCELADO"));
    EXPECT_EQ(caixa_->conteNoJornal("VALOR CANCELADO R$                          3,50"), 1);
    ASSERT_TRUE(caixa_->venda(ProdutosDemo::Refrigerante600, "10,00"));
    ASSERT_EQ(caixa_->termine(), 0);

    EXPECT_EQ(caixa_->conteNoJornal("CUPOM FISCAL CANCELADO"), 1);
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT TOTAL FROM CUPOM_MAIN WHERE CANCELADO = 'F'"),
              (QList<QStringList>{{"5"}}));
}

}  // namespace
