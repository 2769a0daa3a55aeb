// A nozzle the back office sends without a minimum price carries the mark the pump panel reads as
// "no minimum"; one with a minimum carries it as sent.
#include "common/valores.h"
#include "data/records/layouts_bicos.h"
#include "exchange/importacao_bicos.h"
#include "exportacao_teste.h"
#include "registry/arquivos_cadastros.h"

TEST_F(EstacaoExportacao, ANozzleWithoutAMinimumPriceCarriesTheNoMinimumMark) {
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    ASSERT_GE(c.bicos.linhas.size(), 2);
    c.bicos.linhas[0][17] = "";
    c.bicos.linhas[1][17] = "3,50";
    ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(c.bicos));
    RelatorioImportacao r;
    ASSERT_TRUE(ImporteBicos(exportacao, r).encontrado);
    QMap<int32_t, Valor> minimos;
    VarraArquivo<LayoutBico>(dados("BICOS.DAT"), [&](const RegBico& b, int64_t) {
        minimos.insert(b.leia<"CodigoPemu">(), b.leia<"ValorExportado1">());
        return false;
    });
    EXPECT_EQ(minimos.value(c.bicos.linhas[0][0].toInt()), Valor::deInteiro(-10000));
    EXPECT_EQ(minimos.value(c.bicos.linhas[1][0].toInt()), TextoToValor("3,50"));
}
