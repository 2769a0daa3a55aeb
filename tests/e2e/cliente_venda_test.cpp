// A demo customer identified on the sales screen (F10) before the items: the coupon is opened in
// the customer's name and CPF and stored with them.
#include "e2e/caixa_e2e.h"

namespace {

TEST_F(CenarioE2E, ACustomerIdentifiedWithF10IsStoredWithTheCoupon) {
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());

    tela_.tecle("F10");
    ASSERT_TRUE(caixa_->aguardeAtiva(QStringLiteral("Identificação do cliente e/ou vendedor")));
    // The demo customer 1002 by code: the form fills in her name, CPF and plate; F4 registers.
    tela_.digite("1002");
    tela_.tecle("Return");
    tela_.tecle("F4");
    // "Go on with the OFF-LINE identification (no on-account sale)?": Yes.
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Caixa));
    tela_.tecle("s");
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));

    ASSERT_TRUE(caixa_->venda(ProdutosDemo::Refrigerante600, "10,00"));
    ASSERT_EQ(caixa_->termine(), 0);

    // The printer opened the coupon for the consumer's CPF and name, printed on it.
    EXPECT_EQ(caixa_->conteNoJornal("CMD AbreCupomMFD 52998224725|MARIA APARECIDA SOUZA|"), 1);
    EXPECT_EQ(caixa_->conteNoJornal("IMP CPF/CNPJ consumidor: 52998224725"), 1);
    EXPECT_EQ(caixa_->conteNoJornal("IMP NOME: MARIA APARECIDA SOUZA"), 1);
    // The stored coupon carries the customer: her back-office code (9003 in the demo's register), name, CPF and the plate of her car.
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT TOTAL, CLIENTE_CODPEMU, CLIENTE_NOME, CPFCNPJ, PLACA "
                                                     "FROM CUPOM_MAIN WHERE CANCELADO = 'F'"),
              (QList<QStringList>{{"5", "9003", "MARIA APARECIDA SOUZA", "52998224725", "MAS-2020"}}));
}

}  // namespace
