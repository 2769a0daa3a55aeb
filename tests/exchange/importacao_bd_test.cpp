// The tables that go to the server database: every value bound (a text with an apostrophe is
// stored as it is), the table replaced in one transaction, lines of unknown products discarded.
#include "common/lista_controle.h"
#include "data/estacao_bd.h"
#include "data/schema/bdversion.h"
#include "exchange/escritor_exportacao.h"
#include "exchange/importacao_bd.h"
#include "exchange/linha_exportacao.h"
#include "exchange/retaguarda_simulada.h"
#include "registry/caches_cadastros.h"
#include "registry/demo/cadastros_demo.h"
#include "support/operador_roteirizado.h"

namespace {

class ImportacaoBD : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        cadastros() = CachesCadastros();
        ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const Passo& p : TBDVersion::Passos())
            if (QStringList{"AtualizeTabelasProdutos", "AtualizeTabelaCaracteristicas", "AtualizeTabelaCategorias",
                            "AtualizeTabelaCategoriaCaracteristicas"}
                    .contains(p.rotina))
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.rotina.toStdString();
        pasta = estacao.pasta() + "EXPORTACAO/";
        QDir().mkpath(pasta);
    }
    void TearDown() override {
        cadastros() = CachesCadastros();
        EstacaoBD::TearDown();
    }
    void lista(const QString& nome, const QList<QStringList>& linhas) {
        QStringList l;
        for (const QStringList& c : linhas) l << exportacao::MonteLinha(c);
        ASSERT_TRUE(SalveListaComControle(l, pasta + nome, ParametroListaTavolex1, ParametroListaTavolex2));
    }
    QString pasta;
    OperadorRoteirizado operador;
};

TEST_F(ImportacaoBD, RatesPerStateAreBoundAndOnlyForKnownProducts) {
    ASSERT_TRUE(EscritorExportacao(pasta).graveTabela(
        {"ALIQS_UF_ICMS_PRODUTOS.PEMU",
         {{"P", "7890001000009", "SP=18'00;RJ=20"}, {"P", "7890001000016", "SP=18"}, {"P", "7899999999999", "SP=1"}}}));
    rode(pastaServidor() + "PEMUPDV_SERVER.FDB",
         {"INSERT INTO TAB_ALIQUOTA_ICMS_GCPS (INDEXFIELD, TIPO, CHAVE, ALIQUOTA_UFS) VALUES (999, 'P', '1', 'VELHA')"});
    RelatorioImportacao r;
    const ResultadoTabela res = ImporteAliquotasUF(pasta, r);
    EXPECT_EQ(res.atualizados, 2);
    EXPECT_EQ(res.descartados, 1);
    EXPECT_EQ(linhasServidor("SELECT TIPO, CHAVE, ALIQUOTA_UFS FROM TAB_ALIQUOTA_ICMS_GCPS ORDER BY CHAVE"),
              (QStringList{"P|7890001000009|SP=18'00;RJ=20", "P|7890001000016|SP=18"}));
    EXPECT_EQ(r.resumo(), (QStringList{"2 Alíquota(s) de produto(s) atualizada(s)!",
                                       "    1 registro(s) descartado(s) contendo valores inválidos!"}));
}

TEST_F(ImportacaoBD, CategoriesAndCharacteristicsReplaceTheirTables) {
    lista("CATEGORIAS.PEMU", {{"1", "1", "PIZZA D'OURO", "Pizza.PNG"}, {"2", "1", "BEBIDAS", "copo.png"}});
    lista("CARACTERISTICASPRODTAVOLEX.PEMU", {{"10", "sem cebola"}, {"11", "bem passada"}});
    lista("CATEGORIA_CARACTERISTICAS.PEMU", {{"1", "10"}, {"1", "11"}});
    RelatorioImportacao r;
    EXPECT_EQ(ImporteCategoriasProdutos(pasta, r).atualizados, 2);
    EXPECT_EQ(ImporteCaracteristicasProducao(pasta, r).atualizados, 2);
    EXPECT_EQ(ImporteCategoriaCaracteristicas(pasta, r).atualizados, 2);
    EXPECT_EQ(linhasServidor("SELECT INDEXFIELD, DESCRICAO, ICONE, DELETED FROM CATEGORIAS_MAIN ORDER BY INDEXFIELD"),
              (QStringList{"1|PIZZA D'OURO|pizza.png|F", "2|BEBIDAS|copo.png|F"}));
    EXPECT_EQ(linhasServidor("SELECT DESCRICAO FROM CARACTERISTICAS_MAIN ORDER BY INDEXFIELD"),
              (QStringList{"SEM CEBOLA", "BEM PASSADA"}));
    // A file of one category leaves the others deleted; one that fails its check changes nothing.
    lista("CATEGORIAS.PEMU", {{"2", "1", "BEBIDAS GELADAS", "copo.png"}});
    ImporteCategoriasProdutos(pasta, r);
    EXPECT_EQ(linhasServidor("SELECT INDEXFIELD, DESCRICAO, DELETED FROM CATEGORIAS_MAIN ORDER BY INDEXFIELD"),
              (QStringList{"1|PIZZA D'OURO|T", "2|BEBIDAS GELADAS|F"}));
    QFile f(pasta + "CATEGORIAS.PEMU");
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\xFE" "3\xFE\xFE" "1\xFE\xFE" "INTRUSA\xFE\r\n");
    f.close();
    ImporteCategoriasProdutos(pasta, r);
    EXPECT_EQ(linhasServidor("SELECT COUNT(*) FROM CATEGORIAS_MAIN"), QStringList{"2"});
}

}  // namespace
