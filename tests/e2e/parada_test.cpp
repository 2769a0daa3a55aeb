// SIGTERM while a question waits for the operator: the program answers it, ends in order with
// exit code 0 and leaves no process of its own behind.
#include "e2e/caixa_e2e.h"

namespace {

TEST_F(CenarioE2E, SigtermWithAQuestionUpEndsTheTillInOrder) {
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    ASSERT_TRUE(caixa_->registreItem(ProdutosDemo::Refrigerante350));
    tela_.tecle("F2");
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Caixa));

    EXPECT_EQ(caixa_->termine(60000), 0);
    EXPECT_TRUE(AguardeCondicao([&] { return !caixa_->grupoVivo(); }, 10000))
        << "a process the till started outlived it";
    EXPECT_FALSE(tela_.aberta(Janelas::Vendas));
    // The question was answered "no": the coupon stays open on the printer, for the next start.
    EXPECT_EQ(caixa_->conteNoJornal("CUPOM FISCAL CANCELADO"), 0);

    // The next start cancels it at the "Vendas" entry, as after a crash.
    ASSERT_TRUE(caixa_->inicie());
    justifiqueCancelamentoRecuperado();
    ASSERT_TRUE(caixa_->retomeTelaVendas());
    ASSERT_TRUE(caixa_->aguardeNoJornal("CUPOM FISCAL CANCELADO"));
    EXPECT_EQ(caixa_->conteNoJornal("VALOR CANCELADO R$                          3,50"), 1);
    ASSERT_EQ(caixa_->termine(), 0);
    EXPECT_TRUE(caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT TOTAL FROM CUPOM_MAIN WHERE CANCELADO = 'F'").isEmpty());
}

}  // namespace
