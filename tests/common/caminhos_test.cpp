#include "common/caminhos.h"

#include "support/estacao_temporaria.h"

#include <gtest/gtest.h>

TEST(Caminhos, JoinsWindowsStyleNamesWithThePlatformSeparator) {
    EXPECT_EQ(caminho("/a/b", "DATA\\BD\\X.FDB"), "/a/b/DATA/BD/X.FDB");
    EXPECT_EQ(caminho("/a/b/", "\\X"), "/a/b/X");
    EXPECT_EQ(comBarra("/a/b"), "/a/b/");
    EXPECT_EQ(comBarra("/a/b/"), "/a/b/");
}

TEST(Caminhos, FilesOfOtherSystemsAreFoundWhateverTheirCase) {
    EstacaoTemporaria estacao;
    estacao.escreva("Export/wc6169041.pemu", "x");
    EXPECT_EQ(encontreArquivo(estacao.pasta(), "EXPORT\\WC6169041.PEMU"),
              estacao.pasta() + "Export/wc6169041.pemu");
    // A missing file keeps the name as written, for the program to create it so.
    EXPECT_EQ(encontreArquivo(estacao.pasta(), "EXPORT\\NOVO.TXT"), estacao.pasta() + "EXPORT/NOVO.TXT");
}
