#include "common/lista_arquivos.h"

#include "support/estacao_temporaria.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(ListaArquivos, MasksFollowTheSystemsRules) {
    EstacaoTemporaria estacao;
    for (const char* nome : {"CUPOM.DAT", "cupom.idx", "CUPOM", "A1.DAT", "AB.DAT", "A12.DAT",
                             "README", ".oculto.dat", "PASTA.DAT/x"}) {
        estacao.escreva(QStringLiteral("M/") + nome, "x");
    }
    const QString m = estacao.pasta() + "M/";
    const struct { const char* mascara; QStringList nomes; } casos[] = {
        {"*.*", {"A1.DAT", "A12.DAT", "AB.DAT", "CUPOM", "CUPOM.DAT", "cupom.idx", "PASTA.DAT", "README"}},
        {"*", {"A1.DAT", "A12.DAT", "AB.DAT", "CUPOM", "CUPOM.DAT", "cupom.idx", "PASTA.DAT", "README"}},
        {"*.dat", {"A1.DAT", "A12.DAT", "AB.DAT", "CUPOM.DAT", "PASTA.DAT"}},
        {"A?.DAT", {"A1.DAT", "AB.DAT"}},
        {"CUPOM.*", {"CUPOM", "CUPOM.DAT", "cupom.idx"}},
        {"Cupom.Idx", {"cupom.idx"}},
        {"NADA.*", {}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ListaArquivosMascara(m + c.mascara), c.nomes) << c.mascara;
        QStringList lista{"resto"};
        ListeArquivos(m + c.mascara, lista);
        EXPECT_EQ(lista, c.nomes) << c.mascara;
    }
    // The mask's folder is found whatever its case too.
    EXPECT_EQ(ListaArquivosMascara(estacao.pasta() + "m/A?.DAT"), (QStringList{"A1.DAT", "AB.DAT"}));
}

TEST(ListaArquivos, ApagueArquivosMascaraDeletesOnlyOrdinaryFiles) {
    EstacaoTemporaria estacao;
    for (const char* nome : {"A.TMP", "b.tmp", ".C.TMP", "D.DAT", "E.TMP/x"}) {
        estacao.escreva(QStringLiteral("T/") + nome, "x");
    }
    EXPECT_TRUE(ApagueArquivosMascara(estacao.pasta() + "T/*.TMP"));
    QDir t(estacao.pasta() + "T");
    EXPECT_EQ(t.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{".C.TMP", "D.DAT", "E.TMP"}));
}

class BuscaArquivos : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* nome : {"a.txt", "B/b.txt", "B/D/d.txt", "C/c.txt", "C/.h.txt", "z.dat"}) {
            estacao.escreva(QStringLiteral("R/") + nome, "12345");
        }
        busca.Directory = raiz.chopped(1);
        busca.OnNewPath = [this](TFindFile&, const QString& pasta, bool& abortar) {
            pastas += pasta.mid(raiz.size());
            abortar = pasta == raiz + paraEm;
        };
    }
    QStringList relativos() const {
        QStringList r;
        for (const QString& f : busca.Files) r += f.mid(raiz.size());
        return r;
    }

    EstacaoTemporaria estacao;
    const QString raiz = estacao.pasta() + "R/";
    TFindFile busca;
    QStringList pastas;
    QString paraEm = QStringLiteral("nenhuma");
};

TEST_F(BuscaArquivos, RecursiveSearchIsBreadthFirst) {
    busca.Recurse = true;
    busca.Filter = QStringLiteral("*.TXT");
    busca.Execute();
    EXPECT_EQ(pastas, (QStringList{"", "B/", "C/", "B/D/"}));
    EXPECT_EQ(relativos(), (QStringList{"a.txt", "B/b.txt", "C/.h.txt", "C/c.txt", "B/D/d.txt"}));
    EXPECT_EQ(busca.FileCount, 5);
    EXPECT_EQ(busca.DirCount, 0);
    EXPECT_EQ(busca.TotalSize, 25);
}

TEST_F(BuscaArquivos, OnNewPathCanStopTheSearch) {
    busca.Recurse = true;
    paraEm = QStringLiteral("C/");
    busca.Execute();
    EXPECT_EQ(pastas, (QStringList{"", "B/", "C/"}));
    EXPECT_EQ(relativos(), (QStringList{"a.txt", "z.dat", "B/b.txt"}));
}

TEST_F(BuscaArquivos, AttributesChooseFoldersAndHiddenFiles) {
    busca.Directory = raiz + "C";
    busca.Attributes = ffReadOnly | ffArchive;
    busca.Execute();
    EXPECT_EQ(relativos(), QStringList{"C/c.txt"});

    busca.Directory = raiz.chopped(1);
    busca.Attributes = ffDirectory | ffArchive;
    busca.Execute();
    EXPECT_EQ(relativos(), (QStringList{"a.txt", "B", "C", "z.dat"}));
    EXPECT_EQ(busca.DirCount, 2);
    EXPECT_EQ(busca.FileCount, 2);
}

TEST_F(BuscaArquivos, EmptyDirectoryOnlyRaisesTheEvents) {
    QStringList eventos;
    busca.Directory.clear();
    busca.Files = QStringList{"antigo"};
    busca.BeforeExecute = [&](TFindFile&) { eventos += "antes"; };
    busca.AfterExecute = [&](TFindFile&) { eventos += "depois"; };
    busca.Execute();
    EXPECT_EQ(eventos, (QStringList{"antes", "depois"}));
    EXPECT_TRUE(busca.Files.isEmpty());
    EXPECT_TRUE(pastas.isEmpty());
}
