// A power cut (SIGKILL) after an item: the next start cancels the coupon left open on the printer
// at the "Vendas" entry, and the till sells again; nothing is stored for the lost sale.
#include "e2e/caixa_e2e.h"

namespace {

TEST_F(CenarioE2E, SigkillAfterAnItemIsRecoveredAtTheNextStart) {
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    ASSERT_TRUE(caixa_->registreItem(ProdutosDemo::Refrigerante350));
    mateERecupereCupomAberto();
}

}  // namespace
