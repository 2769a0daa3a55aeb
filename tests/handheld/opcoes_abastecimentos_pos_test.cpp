// The back office's options of the fueling pages as the terminal service reads them.
#include "handheld/servico_pos.h"

#include <gtest/gtest.h>

namespace {

TEST(OpcoesAbastecimentosPOS, QuantidadeEJanelaDosAbastecimentos) {
    struct Caso { QStringList opcoes; int quantidade, minutos; };
    const Caso casos[] = {
        {{}, 1, 60},
        {{"VERUZID_QDEABASTECIMENTOS_VENDEDOR=3", "VERUZID_LISTARABASTECIMENTOS_TERMINADOS_HA=5"}, 3, 10},
        {{"VERUZID_QDEABASTECIMENTOS_VENDEDOR=9", "VERUZID_LISTARABASTECIMENTOS_TERMINADOS_HA=0"}, 7, 0},
        {{"VERUZID_QDEABASTECIMENTOS_VENDEDOR=0", "VERUZID_LISTARABASTECIMENTOS_TERMINADOS_HA=-4"}, 1, 60},
        {{"VERUZID_LISTARABASTECIMENTOS_TERMINADOS_HA=11"}, 1, 11},
    };
    for (const Caso& c : casos) {
        const ConfigPOS config = LeiaConfigPOS(c.opcoes);
        EXPECT_EQ(config.QdeAbastecimentosVendedor, c.quantidade) << c.opcoes.join(' ').toStdString();
        EXPECT_EQ(config.MinutosAbastecimentosTerminados, c.minutos) << c.opcoes.join(' ').toStdString();
    }
    const ConfigPOS precos = LeiaConfigPOS({"VERUZID_PRECOESPECIAL_DEBITO=5", "VERUZID_DESABILITAR_DINHEIRO=T",
                                            "VERUZID_SOGERENTE_VENDAPARACORRENTISTA=T"});
    EXPECT_EQ(precos.PrecoEspecialDebito, 5);
    EXPECT_EQ(precos.PrecoEspecialCredito, 0);
    EXPECT_TRUE(precos.DesabilitarDinheiro);
    EXPECT_TRUE(precos.SoGerenteVendaCorrentista);
    EXPECT_FALSE(precos.SoGerenteSaldo);
}

}  // namespace
