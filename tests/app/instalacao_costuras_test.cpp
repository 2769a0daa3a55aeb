// What the program installs for hooks no module fills on its own: the food configuration's
// service product keeps no stock, and the card-transaction messages show on the main window's
// panel until hidden.
#include "support/estacao_temporaria.h"

#include "app/instalacao_costuras.h"
#include "food/food_cfg.h"
#include "payment/tef/painel_tef.h"
#include "registry/caches_cadastros.h"

#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(InstalacaoCosturas, OnlyTheFoodConfigurationsServiceProductIsPassedOverByStockUpdates) {
    InstaleCosturasCadastros();
    const auto& doFood = cadastros().Opcoes.ProdutoDoFood;
    ASSERT_TRUE(doFood);
    const struct {
        int32_t servico, produto;
        bool doFood;
    } casos[] = {{5, 5, true}, {5, 6, false}, {0, 0, false}, {0, 7, false}};
    for (const auto& c : casos) {
        FoodCFG().ProdutoServico_IndexField = c.servico;
        RegProduto produto;
        produto.grave<"INDEXFIELD">(c.produto);
        EXPECT_EQ(doFood(produto), c.doFood) << c.servico << " / " << c.produto;
    }
    FoodCFG().ProdutoServico_IndexField = 0;
    cadastros().Opcoes.ProdutoDoFood = nullptr;
}

TEST(InstalacaoCosturas, TheCardTransactionPanelShowsBothTextsUntilHidden) {
    EstacaoTemporaria estacao;
    QWidget principal;
    InstaleCosturasPagamento(&principal);
    ASSERT_TRUE(PainelTEFInstalado());
    TEFMostrarMensagem(QStringLiteral("INSIRA O CARTÃO"), QStringLiteral("AGUARDANDO"));
    QFrame* painel = principal.findChild<QFrame*>(QStringLiteral("pnTEF"));
    ASSERT_NE(painel, nullptr);
    EXPECT_TRUE(painel->isVisible());
    QStringList textos;
    for (const QLabel* l : painel->findChildren<QLabel*>()) textos << l->text();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("INSIRA O CARTÃO"), QStringLiteral("AGUARDANDO")}));
    TEFOcultarMensagem();
    EXPECT_FALSE(painel->isVisible());
    instalePainelTEF(nullptr);
}

}  // namespace
