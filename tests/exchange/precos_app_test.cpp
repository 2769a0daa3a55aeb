// The special-price table of the app: each group's rules priced for its products, into the server
// database whole.
#include "data/estacao_bd.h"
#include "data/records/layouts_produtos.h"
#include "data/schema/bdversion.h"
#include "exchange/atualizacao_dados.h"
#include "exchange/precos_app.h"
#include "common/estado.h"
#include "common/valores.h"
#include "common/caminhos.h"

#include <QDir>
#include "registry/arquivos_cadastros.h"

namespace {

TEST(PrecosApp, EachRuleGivesItsPrice) {
    const Valor venda = Valor::deInteiro(10), custo = Valor::deInteiro(6);
    const struct {
        const char* regra;
        const char* valor;
        const char* esperado;
    } casos[] = {
        {"VF", "7,5", "7,5"},  {"AV", "1", "11"},     {"DV", "1", "9"},  {"AP", "10", "11"}, {"DP", "10", "9"},
        {"PC", "0", "6"},      {"NH", "5", "10"},     {"A1", "2", "8"},  {"A2", "10", "6,6"}, {"XY", "3", "10"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PrecoRegraApp(c.regra, TextoToValor3Dec(c.valor), venda, custo, false), TextoToValor3Dec(c.esperado))
            << c.regra;
    // A fuel's percentages to three decimals, a shop product's to two.
    EXPECT_EQ(PrecoRegraApp("AP", Valor::deInteiro(10), TextoToValor3Dec("5,899"), {}, true), TextoToValor3Dec("6,489"));
    EXPECT_EQ(PrecoRegraApp("AP", Valor::deInteiro(10), TextoToValor3Dec("3,50"), {}, false), TextoToValor3Dec("3,85"));
    EXPECT_EQ(PrecoRegraApp("DP", Valor::deInteiro(10), TextoToValor3Dec("3,33"), {}, false), TextoToValor3Dec("3,00"));
}

class PrecosAppBD : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == QLatin1String("AtualizeTabelaFoodPrecosEspeciais")) ASSERT_TRUE(TBDVersion::RodePasso(p));
    }
    template <class L>
    static void grave(const QString& nome, std::initializer_list<Registro<L>> registros) {
        QByteArray b;
        for (const Registro<L>& r : registros) b += r.bytes();
        QFile f(CaminhoDados(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    static RegProduto produto(int32_t chave, int tipo, int32_t codigo, const char* venda) {
        RegProduto p;
        p.grave<"INDEXFIELD">(chave);
        p.grave<"TIPO">(uint16_t(tipo));
        p.grave<"CODIGOPEMU">(codigo);
        p.grave<"VENDAFINAL">(TextoToValor3Dec(venda));
        return p;
    }
    static RegProdutoGrupo grupo(int32_t chave, int32_t g) {
        RegProdutoGrupo x;
        x.grave<"INDEXFIELD">(chave);
        x.grave<"GRUPO">(g);
        return x;
    }
};

TEST_F(PrecosAppBD, GroupsRulesArePricedForTheirProducts) {
    grave<LayoutProduto>("PRODUTOS.DAT", {produto(1, 1, 101, "5,899"), produto(2, 0, 201, "3,50"), produto(3, 2, 301, "8,00"),
                                          produto(4, 0, 202, "2,00")});
    grave<LayoutProdutoGrupo>("PRODUTOS_GRUPOS.DAT", {grupo(1, 7), grupo(2, 7), grupo(3, 7), grupo(4, 5)});
    RegGrupoPreco g;
    g.grave<"INDEXFIELD">(1);
    g.grave<"NOME">("D'OURO");
    grave<LayoutGrupoPreco>("GRUPOS_PRECOS.DAT", {g});
    RegGrupoPrecoProduto fuel, grupo4, grupo3;
    fuel.grave<"GRUPO">(1);
    fuel.grave<"TIPO">(1);
    fuel.grave<"CODIGO">(101);
    fuel.grave<"REGRA">("AP");
    fuel.grave<"VALOR">(Valor::deInteiro(10));
    grupo4 = fuel;
    grupo4.grave<"TIPO">(4);
    grupo4.grave<"CODIGO">(7);
    grupo4.grave<"REGRA">("XY");
    grupo3 = grupo4;
    grupo3.grave<"TIPO">(3);
    grupo3.grave<"CODIGO">(5);
    grupo3.grave<"REGRA">("VF");
    grupo3.grave<"VALOR">(TextoToValor3Dec("1,99"));
    grave<LayoutGrupoPrecoProduto>("GRUPOS_PRECOS_PRODUTOS.DAT", {fuel, grupo4, grupo3});
    RelatorioImportacao r;
    EXPECT_EQ(SincronizeTabelaPrecosApp(r), 4);
    // Kind 4 of group 7 takes the fuel and the service, not the shop product of that group.
    EXPECT_EQ(linhasServidor("SELECT TABELA, TIPO, CODIGO_PEMU, VALOR FROM FOOD_TABPE_DETALHES ORDER BY CODIGO_PEMU, VALOR"),
              (QStringList{"D'OURO|1|101|5,899", "D'OURO|1|101|6,489", "D'OURO|0|202|1,99", "D'OURO|2|301|8"}));
}

TEST_F(PrecosAppBD, TheUpdateRebuildsTheTableOnlyInFoodMode) {
    grave<LayoutProduto>("PRODUTOS.DAT", {produto(2, 0, 201, "3,50")});
    grave<LayoutProdutoGrupo>("PRODUTOS_GRUPOS.DAT", {grupo(2, 5)});
    RegGrupoPreco g;
    g.grave<"INDEXFIELD">(1);
    g.grave<"NOME">("LOJA");
    grave<LayoutGrupoPreco>("GRUPOS_PRECOS.DAT", {g});
    RegGrupoPrecoProduto regra;
    regra.grave<"GRUPO">(1);
    regra.grave<"TIPO">(3);
    regra.grave<"CODIGO">(5);
    regra.grave<"REGRA">("VF");
    regra.grave<"VALOR">(TextoToValor3Dec("1,99"));
    grave<LayoutGrupoPrecoProduto>("GRUPOS_PRECOS_PRODUTOS.DAT", {regra});
    // An export folder without tables: every table stays as it was, only the last step writes.
    const QString vazia = caminho(frmMain().PastaDados, "EXPORTACAO/");
    QDir().mkpath(vazia);
    const auto linhas = [&] { return linhasServidor("SELECT TABELA, TIPO, CODIGO_PEMU, VALOR FROM FOOD_TABPE_DETALHES"); };
    for (const bool food : {false, true}) {
        frmMain().ModoFood = food;
        AtualizacaoDados a;
        ASSERT_TRUE(a.execute(vazia));
        EXPECT_EQ(linhas(), food ? QStringList{"LOJA|0|201|1,99"} : QStringList()) << food;
    }
    frmMain().ModoFood = false;
}

// The POYNT integration reads the same table: a till that is not in food mode rebuilds it too
// while the integration is in use.
TEST_F(PrecosAppBD, TheUpdateRebuildsTheTableForThePoyntIntegration) {
    grave<LayoutProduto>("PRODUTOS.DAT", {produto(2, 0, 201, "3,50")});
    grave<LayoutProdutoGrupo>("PRODUTOS_GRUPOS.DAT", {grupo(2, 5)});
    RegGrupoPreco g;
    g.grave<"INDEXFIELD">(1);
    g.grave<"NOME">("POS");
    grave<LayoutGrupoPreco>("GRUPOS_PRECOS.DAT", {g});
    RegGrupoPrecoProduto regra;
    regra.grave<"GRUPO">(1);
    regra.grave<"TIPO">(3);
    regra.grave<"CODIGO">(5);
    regra.grave<"REGRA">("VF");
    regra.grave<"VALOR">(TextoToValor3Dec("2,25"));
    grave<LayoutGrupoPrecoProduto>("GRUPOS_PRECOS_PRODUTOS.DAT", {regra});
    const QString vazia = caminho(frmMain().PastaDados, "EXPORTACAO/");
    QDir().mkpath(vazia);
    frmMain().ModoFood = false;
    for (const bool poynt : {false, true}) {
        frmMain().IntegracaoPoynt = poynt;
        AtualizacaoDados a;
        ASSERT_TRUE(a.execute(vazia));
        EXPECT_EQ(linhasServidor("SELECT TABELA, TIPO, CODIGO_PEMU, VALOR FROM FOOD_TABPE_DETALHES"),
                  poynt ? QStringList{"POS|0|201|2,25"} : QStringList())
            << poynt;
    }
    frmMain().IntegracaoPoynt = false;
}

}  // namespace
