#include "dfe/fila/dfe_main.h"

#include <gtest/gtest.h>

TEST(DFeMain, KindsAndModelsConvertBothWays) {
    const struct { int tipo, modelo; } casos[] = {{0, 55}, {1, 59}, {2, 65}, {3, 559}, {4, 599}, {5, 659}, {6, 999}};
    for (const auto& c : casos) {
        EXPECT_EQ(DFe_ModeloDoTipo(c.tipo), c.modelo);
        EXPECT_EQ(DFe_TipoDoModelo(c.modelo), c.tipo);
    }
    EXPECT_EQ(DFe_TipoDoModelo(900000), TipoDFe::NFe);
    EXPECT_EQ(DFe_TipoDoModelo(1), TipoDFe::Outro);
    EXPECT_EQ(DFe_TipoNome(2), QStringLiteral("NFCe"));
    EXPECT_TRUE(DFe_TipoNome(5).isEmpty());
}

TEST(DFeMain, StatusTexts) {
    EXPECT_EQ(DFe_StatusDescricao(77), QStringLiteral("STATUS \"77\" NÃO RECONHECIDO!"));
    EXPECT_EQ(DFe_StatusDescricao(1009), DFe_StatusDescricao(91009));
    EXPECT_EQ(DFe_StatusDescricao(0), QStringLiteral("PENDENTE"));
    EXPECT_EQ(DFe_StatusDescricao(91001), QStringLiteral("CANCELAMENTO EMITIDO EM CONTINGÊNCIA - ENVIO PENDENTE"));
}

TEST(DFeMain, UpdateRefusesNamesOutsideTheTable) {
    // Refused before any statement is built, so no database is needed.
    EXPECT_FALSE(DFe_AtualizeCampo(1, QStringLiteral("STATUS = 1000 --"), 0));
    EXPECT_FALSE(DFe_AtualizeCampo(1, QStringLiteral("INDEXFIELD"), 0));
}
