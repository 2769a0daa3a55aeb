// A person sells on the demo station through the keyboard and the mouse: shop items and a fueling
// paid in cash with change.
#include "e2e/caixa_e2e.h"

namespace {

TEST_F(CenarioE2E, ShopItemsAndAFuelingArePaidInCashWithChange) {
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    // The top row of the pending list: nozzle 1, 20,000 L of GASOLINA COMUM at 5,799 = 115,98.
    // Sold first: the barcodes typed next reach the sales screen, not the list.
    ASSERT_TRUE(caixa_->vendaAbastecimento(0));
    ASSERT_TRUE(caixa_->registreItem(ProdutosDemo::Refrigerante350));
    ASSERT_TRUE(caixa_->registreItem(ProdutosDemo::Refrigerante600));
    ASSERT_TRUE(caixa_->pague("1", "150,00"));
    // 115,98 + 3,50 + 5,00 = 124,48 paid with 150,00.
    ASSERT_TRUE(caixa_->aguardeNoJornal("TROCO R$"));
    EXPECT_EQ(caixa_->conteNoJornal("TROCO R$                                   25,52"), 1);
    EXPECT_EQ(caixa_->conteNoJornal("TOTAL R$                                  124,48"), 1);
    EXPECT_TRUE(tela_.aguardeFechar(Janelas::Pagamento));
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));
    ASSERT_TRUE(caixa_->aguardeFechamentos(1));
    ASSERT_EQ(caixa_->termine(), 0);

    const auto cupons = caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT INDEXFIELD, TOTAL, CANCELADO FROM CUPOM_MAIN");
    ASSERT_EQ(cupons.size(), 1);
    EXPECT_EQ(cupons[0][1], "124,48");
    EXPECT_EQ(cupons[0][2], "F");
    const QString chave = cupons[0][0];
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB",
                               "SELECT FORMAPG_CODPEMU, VALOR FROM CUPOM_PGTO WHERE INDEXFIELD_CUPOM_MAIN = " + chave),
              (QList<QStringList>{{"1", "150"}}));
    // The fueling is sold at the pump's volume, unit price and amount.
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT QUANTIDADE, PRECO_VENDA, TOTAL FROM CUPOM_ITENS "
                                              "WHERE INDEXFIELD_CUPOM_MAIN = " + chave + " ORDER BY NUMERO_ITEM"),
              (QList<QStringList>{{"20", "5,799", "115,98"}, {"1", "3,5", "3,5"}, {"1", "5", "5"}}));
}

}  // namespace
