// A power cut (SIGKILL) right after the printer closed the coupon: the next start stores the paid
// coupon once, cancels nothing, and the till sells again.
#include "e2e/caixa_e2e.h"

namespace {

TEST_F(CenarioE2E, SigkillAfterThePrinterClosedTheCouponStoresItOnceAtTheNextStart) {
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    ASSERT_TRUE(caixa_->registreItem(ProdutosDemo::Refrigerante350));
    ASSERT_TRUE(caixa_->pague("1", "10,00"));
    ASSERT_TRUE(caixa_->aguardeNoJornal("TROCO R$                                    6,50"));
    caixa_->mate();
    // What the till started dies with it and keeps no database open for the restart.
    EXPECT_TRUE(AguardeCondicao([&] { return !caixa_->grupoVivo(); }, 10000)) << "a process the till started outlived it";

    ASSERT_TRUE(caixa_->inicie());
    // A store the kill cut short is finished and told (Enter on the list answers the notice).
    ASSERT_TRUE(caixa_->retomeTelaVendas());
    ASSERT_TRUE(caixa_->venda(ProdutosDemo::Refrigerante600, "10,00"));
    ASSERT_EQ(caixa_->termine(), 0);

    EXPECT_EQ(caixa_->conteNoJornal("CUPOM FISCAL CANCELADO"), 0);
    const auto cupons = caixa_->consulte("PEMUPDV_SERVER.FDB",
                                         "SELECT INDEXFIELD, TOTAL FROM CUPOM_MAIN WHERE CANCELADO = 'F' ORDER BY NUMERO_COO");
    ASSERT_EQ(cupons.size(), 2);
    EXPECT_EQ(cupons[0][1], "3,5");
    EXPECT_EQ(cupons[1][1], "5");
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB",
                               "SELECT FORMAPG_CODPEMU, VALOR FROM CUPOM_PGTO WHERE INDEXFIELD_CUPOM_MAIN = " + cupons[0][0]),
              (QList<QStringList>{{"1", "10"}}));
}

}  // namespace
