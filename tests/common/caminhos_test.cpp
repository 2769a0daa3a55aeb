#include "common/caminhos.h"

#include "support/estacao_temporaria.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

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

// Hidden files and links whose target is gone are entries too; among names that differ only in
// case, a third spelling finds the one first in the order of the names' code units.
TEST(Caminhos, EveryEntryOfTheFolderIsLookedAt) {
    EstacaoTemporaria estacao;
    estacao.escreva("B/.Oculto.ini", "x");
    estacao.escreva("B/dados.txt", "minusculas");
    estacao.escreva("B/DADOS.TXT", "maiusculas");
    estacao.escreva("B/Dados.Txt", "misturadas");
    const QString p = estacao.pasta() + "B/";
    ASSERT_TRUE(QFile::link(p + "SUMIU.DAT", p + "Ligacao.Dat"));
    EXPECT_EQ(encontreArquivo(p, ".OCULTO.INI"), p + ".Oculto.ini");
    EXPECT_EQ(encontreArquivo(p, "LIGACAO.DAT"), p + "Ligacao.Dat");
    EXPECT_EQ(encontreArquivo(p, "dADOS.txt"), p + "DADOS.TXT");
    QFile::remove(p + "DADOS.TXT");
    EXPECT_EQ(encontreArquivo(p, "dADOS.txt"), p + "Dados.Txt");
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

// A folder's listing is kept while the folder is unchanged; a file put in, renamed or removed
// afterwards is seen at the next look, also in a folder whose last change is long past.
TEST(Caminhos, OutraCaixaAchadaAposCadaMudancaDaPasta) {
    EstacaoTemporaria estacao;
    estacao.escreva("Dados/outro.txt", "x");
    const QString pasta = estacao.pasta() + "Dados/";
    const auto envelheca = [&] {
        const timespec antes[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(pasta).constData(), antes, 0), 0);
    };
    envelheca();
    EXPECT_EQ(encontreArquivo(pasta, "ARQ.TXT"), pasta + "ARQ.TXT");
    EXPECT_EQ(encontreArquivo(pasta, "ARQ.TXT"), pasta + "ARQ.TXT");  // from the listing kept
    estacao.escreva("Dados/arq.txt", "x");
    EXPECT_EQ(encontreArquivo(pasta, "ARQ.TXT"), pasta + "arq.txt");
    envelheca();
    EXPECT_EQ(encontreArquivo(pasta, "ARQ.TXT"), pasta + "arq.txt");
    ASSERT_TRUE(QFile::rename(pasta + "arq.txt", pasta + "Arq.Txt"));
    EXPECT_EQ(encontreArquivo(pasta, "ARQ.TXT"), pasta + "Arq.Txt");
    envelheca();
    EXPECT_EQ(encontreArquivo(pasta, "ARQ.TXT"), pasta + "Arq.Txt");
    ASSERT_TRUE(QFile::remove(pasta + "Arq.Txt"));
    EXPECT_EQ(encontreArquivo(pasta, "ARQ.TXT"), pasta + "ARQ.TXT");
}

// A folder of a catalogue's pictures: a name missing in every case, or there in another, costs
// one look, not one per entry, and still finds the first in name order of those that fold alike.
TEST(Caminhos, ALookInAnotherCaseComparesOneNameWhateverTheFolderHolds) {
    EstacaoTemporaria estacao;
    estacao.escreva("Fotos/foto9999.jpg", "x");
    estacao.escreva("Fotos/FOTOA.JPG", "x");
    estacao.escreva("Fotos/fotoa.jpg", "x");
    const QString pasta = estacao.pasta() + "Fotos/";
    for (int i = 0; i < 5000; ++i) {
        QFile f(pasta + QStringLiteral("foto%1.jpg").arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const timespec antes[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(pasta).constData(), antes, 0), 0);
    EXPECT_EQ(encontreArquivo(pasta, "FOTO17.JPG"), pasta + "foto17.jpg");  // lists the folder once
    const int64_t antesDasBuscas = NomesComparadosSemCaixa();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(encontreArquivo(pasta, QStringLiteral("FOTO%1.JPG").arg(i * 37)), pasta + QStringLiteral("foto%1.jpg").arg(i * 37));
        EXPECT_EQ(encontreArquivo(pasta, QStringLiteral("SEMFOTO%1.JPG").arg(i)), pasta + QStringLiteral("SEMFOTO%1.JPG").arg(i));
    }
    EXPECT_EQ(encontreArquivo(pasta, "FotoA.Jpg"), pasta + "FOTOA.JPG");
    EXPECT_LE(NomesComparadosSemCaixa() - antesDasBuscas, 201);
}

// The first of several names, whatever their case, finds what the lookup of each name in turn
// finds, in one look at the folder (two when an entry alike but for its case hides the exact one).
TEST(Caminhos, TheFirstOfSeveralNamesIsWhatEachLookupInTurnFindsInOneLookAtTheFolder) {
    EstacaoTemporaria estacao;
    estacao.escreva("Fotos/123.jpg", "x");
    estacao.escreva("Fotos/0000000000456.BMP", "x");
    estacao.escreva("Fotos/0000000000456.JPG", "x");
    estacao.escreva("Fotos/789.JPG", "x");
    estacao.escreva("Fotos/789.jpg", "x");
    const QString pasta = estacao.pasta() + "Fotos/";
    const timespec antes[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(pasta).constData(), antes, 0), 0);
    const struct {
        QStringList nomes;
        const char* achado;
        int olhares;
    } casos[] = {
        {{"123.BMP", "123.JPG"}, "123.jpg", 1},
        {{"456.BMP", "456.JPG", "0000000000456.BMP", "0000000000456.JPG"}, "0000000000456.BMP", 1},
        {{"555.BMP", "555.JPG", "0000000000555.BMP"}, "", 1},
        {{"789.jpg"}, "789.jpg", 2},  // "789.JPG" comes first in name order
        {{"789.JPG"}, "789.JPG", 1},
        {{}, "", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nomes.join(' ').toStdString());
        const int64_t antesDaBusca = OlharesDiscoPrimeiroExistente();
        const QString achado = primeiroExistente(pasta, c.nomes);
        EXPECT_EQ(achado, *c.achado ? pasta + c.achado : QString());
        EXPECT_EQ(OlharesDiscoPrimeiroExistente() - antesDaBusca, c.olhares);
        // What the lookup of each name in turn gives.
        QString umAUm;
        for (const QString& n : c.nomes)
            if (const QString a = encontreArquivo(pasta, n); QFileInfo::exists(a)) {
                umAUm = a;
                break;
            }
        EXPECT_EQ(achado, umAUm);
    }
    // A folder that is not there holds none of them.
    EXPECT_EQ(primeiroExistente(estacao.pasta() + "SemFotos/", {"123.JPG"}), QString());
}
