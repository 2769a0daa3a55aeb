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
    mateERecupereCupomAberto();
}

}  // namespace
