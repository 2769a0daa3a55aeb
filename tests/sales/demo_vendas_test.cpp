// The demonstration station's printer takes the rates its products are sold with, once, and the
// cheese sold by weight is there.
#include "common/valores.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/ecf_simulado.h"
#include "registry/produtos/produtos.h"
#include "sales/demo_vendas.h"
#include "support/estacao_temporaria.h"

#include <gtest/gtest.h>

TEST(DemoVendas, TheSimulatedPrinterGetsItsRatesOnce) {
    EstacaoTemporaria estacao;
    ASSERT_TRUE(CrieVendasDemo(estacao.pasta()));
    ASSERT_TRUE(CrieVendasDemo(estacao.pasta()));
    const EstadoECFSimulado e = ECFSimulado(PastaECFSimulado()).dados();
    ASSERT_EQ(e.Aliquotas.size(), 4);
    EXPECT_EQ(e.Aliquotas[0].taxa, TextoToValor("18,00"));
    EXPECT_FALSE(e.Aliquotas[0].iss);
    EXPECT_TRUE(e.Aliquotas[3].iss);
    RegProduto queijo;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(CodigoQueijoDemo)), queijo));
    EXPECT_TRUE(queijo.leia<"PRODUTOPESADOBALANCA">());
    EXPECT_EQ(queijo.leia<"UNIDADE">(), 2);
}
