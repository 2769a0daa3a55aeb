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
    estacao.escreva("Import/Pedidos/wc6169041.pemu", "x");
    estacao.escreva("Import/config.ini", "x");
    estacao.escreva("Import/CONFIG.INI.bak", "x");
    const QString p = estacao.pasta();
    const struct { const char* nome; QString achado; } casos[] = {
        {"IMPORT/PEDIDOS/WC6169041.PEMU", p + "Import/Pedidos/wc6169041.pemu"},
        {"import\\pedidos\\WC6169041.PEMU", p + "Import/Pedidos/wc6169041.pemu"},
        {"Import/CONFIG.INI", p + "Import/config.ini"},
        // Missing names keep the caller's text inside the folders that were found.
        {"IMPORT/NOVO.TXT", p + "Import/NOVO.TXT"},
        {"IMPORT/NOVA/ARQ.TXT", p + "Import/NOVA/ARQ.TXT"},
        {"IMPORT/PEDIDOS/", p + "Import/Pedidos/"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(encontreArquivo(p, QString::fromLatin1(c.nome)), c.achado) << c.nome;
        EXPECT_EQ(encontreArquivo(p + QString::fromLatin1(c.nome)), c.achado) << c.nome;
    }
}

TEST(Caminhos, AnExactNameWinsOverOneInAnotherCase) {
    EstacaoTemporaria estacao;
    estacao.escreva("A/dados.txt", "minusculas");
    estacao.escreva("A/DADOS.TXT", "maiusculas");
    EXPECT_EQ(encontreArquivo(estacao.pasta() + "A/DADOS.TXT"), estacao.pasta() + "A/DADOS.TXT");
    EXPECT_EQ(encontreArquivo(estacao.pasta() + "a/dados.txt"), estacao.pasta() + "A/dados.txt");
}

TEST(Caminhos, SameFileUnderAnotherCaseOrPath) {
    EstacaoTemporaria estacao;
    estacao.escreva("DADOS/CUPOM.DAT", "x");
    estacao.escreva("DADOS/OUTRO.DAT", "x");
    const QString p = estacao.pasta();
    EXPECT_TRUE(mesmoArquivo(p + "DADOS/CUPOM.DAT", p + "dados/cupom.dat"));
    EXPECT_TRUE(mesmoArquivo(p + "DADOS/CUPOM.DAT", p + "DADOS/../DADOS/CUPOM.DAT"));
    EXPECT_FALSE(mesmoArquivo(p + "DADOS/CUPOM.DAT", p + "DADOS/OUTRO.DAT"));
    EXPECT_FALSE(mesmoArquivo(p + "DADOS/NADA.DAT", p + "DADOS/NADA.DAT"));
}
