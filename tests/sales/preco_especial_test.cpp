// The item's special price under the identified customer's table: each rule of the table, the
// item registered at the price the rule gives and the printer's subtotal to the cent, and the
// table's password.
#include "common/verificacao.h"
#include "payment/frmsenha_preco_especial.h"
#include "payment/senha_preco_especial.h"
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
        const QVector<RegCupomProduto> itens = tela().documento().itens();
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
