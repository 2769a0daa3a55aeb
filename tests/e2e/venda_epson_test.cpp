// A person sells on the demo station set to the Epson TM-T81 FB II (model 25): the fueling and a
// shop item reach the simulated printer through the Epson library, paid in cash with change.
#include "e2e/caixa_e2e.h"

namespace {

TEST_F(CenarioE2E, AFuelingIsSoldOnTheEpsonPrinter) {
    caixa_->definaVendaNoJornal(QStringLiteral("EPSON_Fiscal_Vender_Item "));
    ASSERT_TRUE(caixa_->inicie({"/ECF:25"}));
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    ASSERT_TRUE(caixa_->vendaAbastecimento(0));
    ASSERT_TRUE(caixa_->registreItem(ProdutosDemo::Refrigerante350));
    ASSERT_TRUE(caixa_->pague("1", "150,00"));
    // 115,98 + 3,50 = 119,48 paid with 150,00.
    ASSERT_TRUE(caixa_->aguardeNoJornal("TROCO R$"));
    EXPECT_EQ(caixa_->conteNoJornal("TROCO R$                                   30,52"), 1);
    EXPECT_EQ(caixa_->conteNoJornal("CMD EPSON_Fiscal_Vender_Item "), 2);
    EXPECT_EQ(caixa_->conteNoJornal("|GASOLINA COMUM|20000|3||5799|3|f|2"), 1)
        << caixa_->jornal().filter("Vender_Item").join('\n').toStdString();
    EXPECT_EQ(caixa_->conteNoJornal("CMD EPSON_Fiscal_Fechar_Cupom"), 1);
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
