// The demonstration station's printer takes the rates its products are sold with, once.
#include "common/valores.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/ecf_simulado.h"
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
}
