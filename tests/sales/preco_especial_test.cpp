// The item's special price under the identified customer's table: each rule of the table, the
// item registered at the price the rule gives and the printer's subtotal to the cent, and the
// table's password.
#include "common/verificacao.h"
#include "payment/frmsenha_preco_especial.h"
#include "payment/senha_preco_especial.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos_fiscais.h"
#include "sales/venda_teste.h"

namespace {

class PrecoEspecialItem : public VendaTeste {
protected:
    // A product at 9,99 that cost 6,00.
    void SetUp() override {
        VendaTeste::SetUp();
        RegProduto p;
        p.grave<"INDEXFIELD">(970);
        p.grave<"CODIGOPEMU">(4242);
        p.grave<"CODIGOBARRA">(Valor::deInteiro(7890000004242));
        p.grave<"DESCRICAO">(QStringLiteral("OLEO 1L"));
        p.grave<"FIGURACAO">(QStringLiteral("OLEO 1L"));
        p.grave<"VENDA">(TextoToValor("9,99"));
        p.grave<"VENDAFINAL">(TextoToValor("9,99"));
        p.grave<"PRECOCUSTO">(TextoToValor("6,00"));
        p.grave<"ESTOQUEATUAL">(Valor::deInteiro(100));
        p.grave<"ALIQUOTAICMS">(Valor::deInteiro(18));
        ASSERT_EQ(SaveProdutoComIndices(p), 0);
        ASSERT_TRUE(CarregueCachesCadastros());
    }
    // The customer of the sale with a table of one rule for the product.
    void cliente(const char* regra, const char* valor, int32_t senha = 0) {
        tela().ClienteSelected = true;
        tela().ClienteVenda.grave<"NOME">(QStringLiteral("TRANSPORTES SILVA"));
        TabelaPrecoEspecial t;
        // "þ" item "þþ" kind "þþ" rule "þþ" value "þþ" group "þ", as the tables load them.
        const QString fe(QChar(u'\u00FE'));
        t.PrecosEspeciaisProduto << fe + QStringList{"00004242", "0", regra, valor, "1"}.join(fe + fe) + fe;
        t.SenhaTabelaEspecial = senha;
        t.TextoTabela = QStringLiteral("(FROTA)");
        tela().PrecosEspeciais = t;
    }
    void vendaUmItem() {
        digite("7890000004242");
        Enter();
        Enter();
    }
};

TEST_F(PrecoEspecialItem, EachRuleGivesItsPriceAndThePrinterAgrees) {
    struct Caso {
        const char* regra;
        const char* valor;
        const char* preco;
    } casos[] = {
        {"VF", "8,500", "8,50"}, {"AV", "1,000", "10,99"}, {"DV", "1,000", "8,99"}, {"AP", "10,000", "10,99"},
        {"DP", "10,000", "8,99"}, {"PC", "0,000", "6,00"},  {"NH", "0,000", "9,99"}, {"A1", "0,500", "6,50"},
        {"A2", "50,000", "9,00"}, {"DV", "20,000", "0,00"},
    };
    abraTela();
    Valor subTotal;
    int n = 0;
    for (const Caso& c : casos) {
        cliente(c.regra, c.valor);
        if (TextoToValor(c.preco).zero()) {
            // A rule that leaves nothing to pay is not sold: the printer takes no item of zero.
            digite("7890000004242");
            Enter();
            EXPECT_EQ(tela().texto(CampoVenda::VendaFinal), "0,00") << c.regra;
            tela_->pressione(Qt::Key_Escape, Qt::NoModifier, "\x1b");
            continue;
        }
        vendaUmItem();
        ++n;
        ASSERT_EQ(int(estadoECF().Itens.size()), n) << c.regra;
        const ItemECFSimulado impresso = estadoECF().Itens.last();
        EXPECT_EQ(ValorToTexto(impresso.liquido()), c.preco) << c.regra;
        subTotal += impresso.liquido();
        EXPECT_EQ(tela().PDV_SubTotal(), ValorToTexto(subTotal)) << c.regra;
    }
    EXPECT_TRUE(tela().Cliente_VendaDeItemComPrecoEspecial);
}

TEST_F(PrecoEspecialItem, AProtectedTableAsksItsPasswordOrSellsAtTheListPrice) {
    abraTela();
    const int32_t senha = ReturnCodigoSenha("FROTA1");
    cliente("DP", "10,000", senha);
    operador_.conduza(TfrmAskSenha_PrecoEspecial::Nome, [](QDialog& d) {
        SenhaPrecoEspecial& s = static_cast<TfrmAskSenha_PrecoEspecial&>(d).logica();
        EXPECT_EQ(s.tabela(), "(FROTA)");
        s.digite("frota1");
        s.Enter();
        return 1;
    });
    vendaUmItem();
    ASSERT_EQ(estadoECF().Itens.size(), 1);
    EXPECT_EQ(ValorToTexto(estadoECF().Itens[0].liquido()), "8,99");

    // Given up, and the question answered No then Yes: the list price.
    for (int resposta : {mrNo, mrYes}) {
        operador_.conduza(TfrmAskSenha_PrecoEspecial::Nome, [](QDialog& d) {
            static_cast<TfrmAskSenha_PrecoEspecial&>(d).logica().Esc();
            return 2;
        });
        espereMensagem("Confirma a venda do item SEM a utilização da tabela de preços especiais?", resposta);
    }
    vendaUmItem();
    ASSERT_EQ(estadoECF().Itens.size(), 2);
    EXPECT_EQ(ValorToTexto(estadoECF().Itens[1].liquido()), "9,99");
    EXPECT_EQ(tela().PDV_SubTotal(), "18,98");
}

// The panel beside the item shows the list price and the special price, the unit price is
// locked and painted; an item the table does not price shows no panel.
TEST_F(PrecoEspecialItem, ThePanelShowsTheOriginalAndTheSpecialPrice) {
    abraTela();
    cliente("DP", "10,000");
    digite("7890000004242");
    Enter();
    TelaVendas::PainelPrecoEspecial p = tela().pnPrecoEspecial();
    EXPECT_TRUE(p.visivel);
    EXPECT_EQ(p.PrecoEspecial_1, "Preço unitário original R$");
    EXPECT_EQ(p.PrecoEspecial_Valor_1, "9,99");
    EXPECT_EQ(p.PrecoEspecial_2, "Preço unitário especial R$");
    EXPECT_EQ(p.PrecoEspecial_Valor_2, "8,99");
    EXPECT_FALSE(p.pnHelp);
    EXPECT_TRUE(tela().VendaFinalEspecial());
    EXPECT_FALSE(tela().campo(CampoVenda::VendaFinal).habilitado);
    Enter();
    EXPECT_FALSE(tela().pnPrecoEspecial().visivel) << "the next item starts without it";
    cliente("NH", "0,000");
    digite("7890000004242");
    Enter();
    EXPECT_FALSE(tela().pnPrecoEspecial().visivel);
    EXPECT_FALSE(tela().VendaFinalEspecial());
    EXPECT_EQ(tela().texto(CampoVenda::VendaFinal), "9,99");
}

// A fuel under the customer's table: the special price and the help to type the pump's amount;
// a nozzle the back office lists keeps its price; with the automation a price fixed for the sale
// lowers the first fuel once; a fuel the table leaves out takes its product's price back when the
// back office says so.
TEST_F(PrecoEspecialItem, AFuelTakesItsSpecialPriceUnlessItsNozzleIsListedAndAFixedPriceOnce) {
    abraTela();
    RegBico b;
    ASSERT_TRUE(ReturnBico_ByCodigoVenda(1, b));
    RegProduto gasolina;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), gasolina));
    const QString fe(QChar(u'\u00FE'));
    const auto tabela = [&](const char* regra, const char* valor) {
        tela().ClienteSelected = true;
        tela().ClienteVenda.grave<"NOME">(QStringLiteral("TRANSPORTES SILVA"));
        TabelaPrecoEspecial t;
        t.PrecosEspeciaisProduto << fe + QStringList{IntToStrZeros(8, gasolina.leia<"CODIGOPEMU">()), "1", regra, valor, "1"}
                                                 .join(fe + fe) +
                                        fe;
        tela().PrecosEspeciais = t;
    };
    const auto bico = [this] {
        tela().PrepareVendaBico(1, QString());
        return tela().texto(CampoVenda::VendaFinal);
    };
    const auto limpe = [this] { tela_->pressione(Qt::Key_Escape, Qt::NoModifier, "\x1b"); };

    tabela("DV", "0,500");
    EXPECT_EQ(bico(), "5,399");
    EXPECT_TRUE(tela().pnPrecoEspecial().visivel);
    EXPECT_EQ(tela().pnPrecoEspecial().PrecoEspecial_Valor_1, "5,899");
    EXPECT_TRUE(tela().pnPrecoEspecial().pnHelp) << "without the automation the pump's amount is typed";
    limpe();

    configVendas().BicosSemPrecoEspecial = {QStringLiteral("01")};
    EXPECT_EQ(bico(), "5,899");
    EXPECT_FALSE(tela().pnPrecoEspecial().visivel);
    limpe();
    configVendas().BicosSemPrecoEspecial.clear();

    configVendas().QEVO_Ativa = true;
    tela().PrecoFixoCombustivel = TextoToValor3Dec("5,000");
    EXPECT_EQ(bico(), "5,000");
    EXPECT_TRUE(tela().pnPrecoEspecial().visivel);
    EXPECT_FALSE(tela().pnPrecoEspecial().pnHelp);
    EXPECT_TRUE(tela().PrecoFixoCombustivel.zero()) << "taken by the first fuel";
    limpe();
    EXPECT_EQ(bico(), "5,399");
    limpe();
    // A fixed price above the table's leaves the table's and is spent all the same.
    tela().PrecoFixoCombustivel = TextoToValor3Dec("5,500");
    EXPECT_EQ(bico(), "5,399");
    EXPECT_TRUE(tela().PrecoFixoCombustivel.zero());
    limpe();
    // The partner's customer sold at the fixed price no longer has to close as a credit note.
    tela().NotaPrazoObrigatoria = true;
    tela().ClienteVenda.grave<"NOME">(QStringLiteral("PARCEIRO ZUMPY"));
    tela().PrecoFixoCombustivel = TextoToValor3Dec("5,500");
    EXPECT_EQ(bico(), "5,399");
    EXPECT_TRUE(tela().NotaPrazoObrigatoria) << "the fixed price did not apply";
    limpe();
    tela().PrecoFixoCombustivel = TextoToValor3Dec("5,000");
    EXPECT_EQ(bico(), "5,000");
    EXPECT_FALSE(tela().NotaPrazoObrigatoria);
    limpe();
    configVendas().QEVO_Ativa = false;

    // A nozzle price picked among several, under a table that has no rule for the fuel: kept, or
    // the fuel's own price back when the back office says so.
    servicosVendas().PrecoBico = [](int32_t, Valor& preco) {
        preco = TextoToValor3Dec("6,199");
        return true;
    };
    tela().ClienteSelected = true;
    TabelaPrecoEspecial outra;
    outra.PrecosEspeciaisProduto << fe + QStringList{"00004242", "0", "DV", "1,000", "1"}.join(fe + fe) + fe;
    tela().PrecosEspeciais = outra;
    for (const bool devolve : {false, true}) {
        configVendas().PrecoVendaCombustivelComTabela = devolve;
        EXPECT_EQ(bico(), devolve ? "5,899" : "6,199") << devolve;
        EXPECT_FALSE(tela().pnPrecoEspecial().visivel);
        limpe();
    }
    configVendas().PrecoVendaCombustivelComTabela = false;
    servicosVendas().PrecoBico = nullptr;
}

// The back office asks the payment form before the first item: nothing chosen with the choice
// required leaves the code in its field and prepares nothing; an identified customer is not asked.
TEST_F(PrecoEspecialItem, ThePaymentFormIsAskedBeforeTheFirstItem) {
    abraTela();
    configVendas().IdentificarFormaPagamentoNaAbertura = true;
    configVendas().ObrigarSelecaoFormaPagamento = true;
    int perguntas = 0;
    operador_.conduza(QStringLiteral("TfrmVendas_FormaPG_PrecoEspecial"), [&perguntas](QDialog&) {
        ++perguntas;
        return 2;
    });
    digite("7890000004242");
    Enter();
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(tela().foco(), CampoVenda::Cod);
    EXPECT_EQ(tela().texto(CampoVenda::Cod), "07890000004242");
    EXPECT_EQ(tela().FormaPagamentoPreSelecionada, 0);
    cliente("DP", "10,000");
    Enter();
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(tela().texto(CampoVenda::VendaFinal), "8,99");
    Enter();
    ASSERT_EQ(estadoECF().Itens.size(), 1);
    configVendas().IdentificarFormaPagamentoNaAbertura = configVendas().ObrigarSelecaoFormaPagamento = false;
}

// A product rule "NH" keeps the item at its price, its groups' rules too; a rule that gives no
// price (PC on an item that cost nothing) leaves the decision to the next rule that matches.
TEST_F(PrecoEspecialItem, NHStopsTheSearchAndARuleWithoutPriceLetsTheNextDecide) {
    RegProdutoGrupo g;
    g.grave<"INDEXFIELD">(970);
    g.grave<"TIPO">(0);
    g.grave<"GRUPO">(7);
    ASSERT_EQ(GraveProdutoGrupo(g), ResultadoGravacao::Ok);
    const QString fe(QChar(u'\u00FE'));
    const auto produto = [&fe](const char* regra, const char* valor) {
        return fe + QStringList{"00004242", "0", regra, valor, "1"}.join(fe + fe) + fe;
    };
    const auto grupo = [&fe](const char* regra, const char* valor) {
        return fe + QStringList{"3", regra, valor}.join(fe + fe) + fe;
    };
    struct Caso {
        QStringList produtos;
        const char* regraGrupo;  // nullptr: no group rule
        const char* custo;
        bool achou;
        const char* preco;
    } casos[] = {
        {{produto("NH", "0,000")}, "VF", "6,00", false, "9,99"},
        {{produto("PC", "0,000"), produto("DV", "1,000")}, nullptr, "0,00", true, "8,99"},
        {{produto("PC", "0,000")}, "DP", "0,00", true, "8,99"},
        {{produto("PC", "0,000")}, "DP", "6,00", true, "6,00"},
        {{}, "NH", "6,00", false, "9,99"},
        {{}, "VF", "6,00", true, "1,00"},
    };
    for (const Caso& c : casos) {
        TabelaPrecoEspecial t;
        t.PrecosEspeciaisProduto = c.produtos;
        if (c.regraGrupo) {
            t.PrecosEspeciaisGrupoChave << QStringLiteral("3|7");
            t.PrecosEspeciaisGrupoRegra << grupo(c.regraGrupo, c.regraGrupo == QLatin1String("VF") ? "1,000" : "10,000");
        }
        RegProduto p;
        ASSERT_TRUE(ReturnProdutoMain_ByIndex(970, p));
        p.grave<"PRECOCUSTO">(TextoToValor(c.custo));
        Valor preco;
        bool prazo = false;
        const QString nome = c.produtos.join(',') + '/' + (c.regraGrupo ? c.regraGrupo : "-") + '/' + c.custo;
        EXPECT_EQ(TelaVendas::ReturnPrecoEspecial(t, p, TextoToValor("9,99"), preco, prazo), c.achou) << nome.toStdString();
        EXPECT_EQ(ValorToTexto(preco), c.preco) << nome.toStdString();
    }
}

// Among thousands of rules of other items the item's first rule of its own kind decides: a rule
// of another kind for the same code, the items beside it and a second rule of its kind do not.
TEST(PrecoEspecialTabela, TheItemsFirstRuleOfItsKindDecidesAmongThousands) {
    const QString fe(QChar(u'\u00FE'));
    const auto linha = [&fe](int codigo, int tipo, const char* regra, const char* valor) {
        return fe + QStringList{IntToStrZeros(8, codigo), QString::number(tipo), regra, valor, "1"}.join(fe + fe) + fe;
    };
    TabelaPrecoEspecial t;
    for (int codigo = 1; codigo <= 9000; codigo += 3) t.PrecosEspeciaisProduto << linha(codigo * 7, 0, "VF", "1,000");
    t.PrecosEspeciaisProduto << linha(4242, 1, "VF", "2,000") << linha(4242, 0, "DV", "1,500")
                             << linha(4242, 0, "VF", "3,000") << linha(42420, 0, "VF", "4,000")
                             << linha(4243, 0, "VF", "5,000");
    t.PrecosEspeciaisProduto.sort();
    struct Caso {
        int codigo;
        int tipo;
        bool achou;
        const char* preco;
    } casos[] = {
        {4242, 0, true, "8,49"}, {4242, 1, true, "2,000"}, {4243, 0, true, "5,00"},
        {4244, 0, false, "9,99"}, {42420, 0, true, "4,00"}, {62986, 0, true, "1,00"}, {7, 0, true, "1,00"},
    };
    for (const Caso& c : casos) {
        RegProduto p;
        p.grave<"CODIGOPEMU">(c.codigo);
        p.grave<"TIPO">(c.tipo);
        Valor preco;
        bool prazo = false;
        EXPECT_EQ(TelaVendas::ReturnPrecoEspecial(t, p, TextoToValor("9,99"), preco, prazo), c.achou) << c.codigo;
        EXPECT_EQ(c.tipo == 1 ? ValorToTexto3Dec(preco) : ValorToTexto(preco), c.preco) << c.codigo;
    }
}

}  // namespace

namespace {

class KitVenda : public VendaTeste {};

// Each demo kit sold twice: its components at their prices inside the kit, the kit's row at the
// kit's price, and the screen's subtotal the printer's to the cent.
TEST_F(KitVenda, KitsSellTheirComponentsAtTheirKitPricesAndThePrinterAgrees) {
    abraTela();
    Valor subTotal;
    int itensImpressos = 0;
    for (int kit : {900001, 900002, 900003}) {
        digite("K" + CodigoDemo(kit - 100000));
        Enter();
        ASSERT_EQ(tela().texto(CampoVenda::Tipo), "KIT") << kit;
        digite("2");
        Enter();
        Enter();
        const QVector<RegCupomProduto> itens = tela().documento().linhasKit();
        ASSERT_FALSE(itens.isEmpty());
        const RegCupomProduto& linhaKit = itens.last();
        ASSERT_EQ(linhaKit.leia<"TIPOITEM">(), 4) << kit;
        EXPECT_EQ(linhaKit.leia<"TOTAL">(), linhaKit.leia<"PRECO_VENDA">().vezes(Valor::deInteiro(2))) << kit;
        const QList<ItemECFSimulado> impressos = estadoECF().Itens;
        for (int i = itensImpressos; i < impressos.size(); ++i) subTotal += impressos[i].liquido();
        itensImpressos = int(impressos.size());
        EXPECT_EQ(tela().PDV_SubTotal(), ValorToTexto(subTotal)) << kit;
    }
    EXPECT_GT(itensImpressos, 3);
}

}  // namespace

namespace {

// In the customer-account mode a kit stays one row: an item of the account numbered after the
// last one, shown in the grid and counted in the subtotal.
TEST_F(KitVenda, InTheAccountModeAKitIsOneRowNumberedAfterTheLastItem) {
    abraTela();
    frmMain().BDServerConectado = true;
    tela().AtiveModoPREVenda();
    ASSERT_TRUE(tela().ModoPREVenda);
    tela().definaRotuloCodigo(QStringLiteral("Código"));
    digite(CodigoDemo(0));
    Enter();
    Enter();
    digite("K" + CodigoDemo(800001));
    Enter();
    ASSERT_EQ(tela().texto(CampoVenda::Tipo), "KIT");
    Enter();
    const QVector<RegCupomProduto> itens = tela().documento().itens();
    ASSERT_EQ(itens.size(), 2);
    EXPECT_TRUE(tela().documento().linhasKit().isEmpty());
    EXPECT_EQ(itens[1].leia<"TIPOITEM">(), 4);
    EXPECT_EQ(itens[1].leia<"NUMERO_ITEM">(), 2);
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 2);
    EXPECT_EQ(tela().lista().celula(ColunaLista::DescricaoProduto, 2).trimmed(), "COMBO LANCHE");
    EXPECT_EQ(tela().SubTotal(), itens[0].leia<"TOTAL">() + itens[1].leia<"TOTAL">());
    EXPECT_TRUE(estadoECF().Itens.isEmpty()) << "an account prints nothing";
}

}  // namespace
