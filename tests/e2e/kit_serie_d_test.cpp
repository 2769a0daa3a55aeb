// A person on the demo station: sells the pack of water chosen in the product-or-kit window, and
// registers a série D invoice written by hand while the fiscal printer is out, by keys alone.
#include "e2e/caixa_e2e.h"

namespace {

// AGUA MINERAL 2L, whose barcode is also the kit FARDO AGUA MINERAL 2L 6UN's.
const QString AguaOuFardo = QStringLiteral("7890001000153");
const QString JanelaKit = QStringLiteral("Produto ou KIT");
const QString JanelaSerieD = QStringLiteral("Fechando Série D");
// The sales screen's subtotal, which each registered item changes.
const QRect SubtotalVendas(600, 655, 416, 90);

TEST_F(CenarioE2E, APackChosenAsAKitInTheChoiceWindowSellsItsSixBottles) {
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    tela_.digite(AguaOuFardo);
    tela_.tecle("Return");
    ASSERT_FALSE(tela_.aguardeJanela(JanelaKit).isEmpty()) << "the choice window did not open";
    ASSERT_TRUE(caixa_->aguardeAtiva(JanelaKit));
    // The product's row comes selected; Down picks the kit, F4 goes on with it.
    tela_.tecle({"Down", "F4"});
    ASSERT_TRUE(tela_.aguardeFechar(JanelaKit));
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));
    tela_.tecle({"Return", "Return"});
    ASSERT_TRUE(caixa_->aguardeNoJornal("VendeItemDepartamento " + AguaOuFardo + '|')) << "the kit's bottles were not sold";
    ASSERT_TRUE(caixa_->pague("1", "100,00"));
    ASSERT_TRUE(caixa_->aguardeFechamentos(1));
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));
    ASSERT_EQ(caixa_->termine(), 0);

    const auto cupons = caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT INDEXFIELD, TOTAL FROM CUPOM_MAIN");
    ASSERT_EQ(cupons.size(), 1);
    // Six bottles at their price inside the kit, and the kit's own row, counted nowhere.
    const auto itens = caixa_->consulte("PEMUPDV_SERVER.FDB",
                                        "SELECT TIPOITEM, QUANTIDADE, TOTAL, PRODUTO_DESC FROM CUPOM_ITENS "
                                        "WHERE INDEXFIELD_CUPOM_MAIN = " + cupons[0][0] + " ORDER BY TIPOITEM");
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0][0], "0");
    EXPECT_EQ(itens[0][1], "6");
    EXPECT_EQ(itens[0][2], cupons[0][1]);
    EXPECT_EQ(itens[1][0], "4");
    EXPECT_EQ(itens[1][3].trimmed(), "FARDO AGUA MINERAL 2L 6UN");
}

TEST_F(CenarioE2E, ASerieDInvoiceIsRegisteredByKeys) {
    ASSERT_TRUE(caixa_->inicie({"/SERIED"}));
    const QString principal = tela_.aguardeJanela(Janelas::Principal, 120000);
    ASSERT_FALSE(principal.isEmpty());
    tela_.ative(principal);
    ASSERT_TRUE(AguardeCondicao(
        [&] {
            tela_.tecle("F2");
            return !tela_.aguardeJanela(Janelas::AberturaCaixa, 3000).isEmpty();
        },
        120000));
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::AberturaCaixa));
    tela_.tecle({"p", "Tab", "o", "F4"});
    ASSERT_TRUE(tela_.aguardeFechar(Janelas::AberturaCaixa));
    // Enter on the register opens the sales screen; the série D notice asks for the digit it
    // shows, which a person reads: each digit in turn until the sales screen has the keyboard.
    ASSERT_TRUE(AguardeCondicao(
        [&] {
            if (tela_.tituloAtivo() == Janelas::Vendas) return true;
            if (!tela_.aberta(Janelas::Vendas) && tela_.tituloAtivo() == Janelas::Principal) {
                tela_.tecle("Return");
                AguardeCondicao([&] { return tela_.tituloAtivo() != Janelas::Principal; }, 3000);
                return false;
            }
            for (int d = 0; d <= 9 && tela_.tituloAtivo() != Janelas::Vendas; ++d) {
                tela_.tecle(QString::number(d));
                AguardeCondicao([&] { return tela_.tituloAtivo() == Janelas::Vendas; }, 400);
            }
            return tela_.tituloAtivo() == Janelas::Vendas;
        },
        120000))
        << "the sales screen never took the keyboard";
    const QString vendas = tela_.aguardeJanela(Janelas::Vendas);
    // A digit typed after the notice closed may have reached the code field.
    tela_.tecle({"End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});

    // No fiscal printer: the item is seen by the subtotal it changes. 3,50 and 5,00.
    QByteArray antes = tela_.imagem(vendas, SubtotalVendas);
    tela_.digite(ProdutosDemo::Refrigerante350);
    tela_.tecle({"Return", "Return"});
    ASSERT_TRUE(caixa_->aguardeMudanca(vendas, SubtotalVendas, antes)) << "the first item was not registered";
    antes = tela_.imagem(vendas, SubtotalVendas);
    tela_.digite(ProdutosDemo::Refrigerante600);
    tela_.tecle({"Return", "Return"});
    ASSERT_TRUE(caixa_->aguardeMudanca(vendas, SubtotalVendas, antes)) << "the second item was not registered";

    // F11: the invoice's number, the cash line with the amount proposed, the operator and his
    // password, and the registration.
    tela_.tecle("F11");
    ASSERT_FALSE(tela_.aguardeJanela(JanelaSerieD).isEmpty()) << "F11 did not open the série D payment";
    ASSERT_TRUE(caixa_->aguardeAtiva(JanelaSerieD));
    tela_.tecle({"F1", "shift+Tab"});
    tela_.digite(QStringLiteral("1001"));
    tela_.tecle("F9");
    tela_.digite(QStringLiteral("1"));
    tela_.tecle({"Return", "Return", "Return"});
    tela_.digite(QStringLiteral("1234"));
    tela_.tecle({"Return", "Return"});
    ASSERT_TRUE(tela_.aguardeFechar(JanelaSerieD)) << "the invoice was not registered";
    ASSERT_TRUE(caixa_->aguardeFechamentos(1));
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));
    ASSERT_EQ(caixa_->termine(), 0);

    // Stored once as a série D document of number 1001, with its two items.
    const auto cupons = caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT INDEXFIELD, NUMERO_COO, NUMERO_CCF, NUMERO_SERIED, "
                                                               "TOTAL, CANCELADO FROM CUPOM_MAIN");
    ASSERT_EQ(cupons.size(), 1);
    EXPECT_EQ(cupons[0].mid(1), (QStringList{"1001", "-9", "1001", "8,5", "F"}));
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT TOTAL FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = " +
                                                         cupons[0][0] + " ORDER BY NUMERO_ITEM"),
              (QList<QStringList>{{"3,5"}, {"5"}}));
    EXPECT_EQ(caixa_->conteNoJornal("VendeItem"), 0) << "nothing went to the fiscal printer";
}

}  // namespace

namespace {

// The demo customer 1001's table takes 10% off the soft drink: identified with F10, the item is
// sold at its special price (the panel beside the item shows both prices) and stored so.
TEST_F(CenarioE2E, ACustomersSpecialPriceIsTheItemsPrice) {
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    tela_.tecle("F10");
    ASSERT_TRUE(caixa_->aguardeAtiva(QStringLiteral("Identificação do cliente e/ou vendedor")));
    tela_.digite("1001");
    tela_.tecle({"Return", "F4"});
    // "Go on with the OFF-LINE identification (no on-account sale)?": Yes.
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Caixa));
    tela_.tecle("s");
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));
    ASSERT_TRUE(caixa_->venda(ProdutosDemo::Refrigerante350, "10,00"));
    ASSERT_EQ(caixa_->termine(), 0);
    EXPECT_EQ(caixa_->conteNoJornal("|3,150|1,000|"), 1) << caixa_->jornal().join('\n').toStdString();
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT PRECO_VENDA, TOTAL FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN > 0"),
              (QList<QStringList>{{"3,15", "3,15"}}));
}

}  // namespace
