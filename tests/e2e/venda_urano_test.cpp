// A person sells on the demo station set to the Urano 1FIT Logger (model 28): the fueling and a
// shop item reach the simulated printer as the DllG2 library's named commands, paid in cash with
// change.
#include "e2e/caixa_e2e.h"

namespace {

TEST_F(CenarioE2E, AFuelingIsSoldOnTheUranoPrinter) {
    // The product code is a named parameter, after the tax rate.
    caixa_->definaVendaNoJornal(QStringLiteral("CodProduto="));
    ASSERT_TRUE(caixa_->inicie({"/ECF:28"}));
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    ASSERT_TRUE(caixa_->vendaAbastecimento(0));
    ASSERT_TRUE(caixa_->registreItem(ProdutosDemo::Refrigerante350));
    ASSERT_TRUE(caixa_->pague("1", "150,00"));
    // 115,98 + 3,50 = 119,48 paid with 150,00.
    ASSERT_TRUE(caixa_->aguardeNoJornal("TROCO R$"));
    EXPECT_EQ(caixa_->conteNoJornal("TROCO R$                                   30,52"), 1);
    EXPECT_EQ(caixa_->conteNoJornal("CMD DLLG2 VendeItem "), 2);
    EXPECT_EQ(caixa_->conteNoJornal("|NomeProduto=GASOLINA COMUM|PrecoUnitario=5,799|Quantidade=20,000|"), 1)
        << caixa_->jornal().filter("VendeItem").join('\n').toStdString();
    EXPECT_EQ(caixa_->conteNoJornal("CMD DLLG2 EncerraDocumento"), 1);
    EXPECT_TRUE(tela_.aguardeFechar(Janelas::Pagamento));
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));
    ASSERT_TRUE(caixa_->aguardeFechamentos(1));
    ASSERT_EQ(caixa_->termine(), 0);

    const auto cupons = caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT INDEXFIELD, TOTAL, CANCELADO FROM CUPOM_MAIN");
    ASSERT_EQ(cupons.size(), 1);
    EXPECT_EQ(cupons[0][1], "119,48");
    EXPECT_EQ(cupons[0][2], "F");
}

}  // namespace
