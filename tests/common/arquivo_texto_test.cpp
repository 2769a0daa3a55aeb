#include "common/arquivo_texto.h"

#include "common/arquivos.h"
#include "common/relogio.h"
#include "support/estacao_temporaria.h"

#include <QFileInfo>

#include <gtest/gtest.h>

TEST(ArquivoTexto, LinesAreWindows1252WithCRLF) {
    EstacaoTemporaria estacao;
    const QString arquivo = estacao.pasta() + "LOG/ACESSO.LOG";
    EXPECT_TRUE(AdicioneLinhaArquivo(arquivo, QStringLiteral("Ação")));
    EXPECT_TRUE(AdicioneLinhaArquivo(arquivo, QStringLiteral("€ þ")));
    EXPECT_EQ(estacao.leia("LOG/ACESSO.LOG"), QByteArray("A\xE7\xE3o\r\n\x80 \xFE\r\n"));
    EXPECT_TRUE(GraveArquivoTexto(arquivo, QStringLiteral("único")));
    EXPECT_EQ(estacao.leia("LOG/ACESSO.LOG"), QByteArray("\xFAnico\r\n"));
    EXPECT_TRUE(SaveFileFromStringList(arquivo, {QStringLiteral("A=1"), QStringLiteral("B=é")}));
    EXPECT_EQ(estacao.leia("LOG/ACESSO.LOG"), QByteArray("A=1\r\nB=\xE9\r\n"));
    ListaToArquivo(arquivo, {});
    EXPECT_EQ(estacao.leia("LOG/ACESSO.LOG"), QByteArray());
}

TEST(ArquivoTexto, ReadingLines) {
    EstacaoTemporaria estacao;
    const struct { const char* caso; QByteArray bytes; QStringList linhas; } casos[] = {
        {"empty file", "", {""}},
        {"one line end", "\r\n", {""}},
        {"ended lines", "A\r\nB\r\n", {"A", "B"}},
        {"last line without its end", "A\r\nB", {"A", "B"}},
        {"LF only", "A\nB\n", {"A", "B"}},
        {"blank lines kept", "A\r\n\r\nC\r\n", {"A", "", "C"}},
        {"Windows-1252", "S\xC3O PAULO=\x80\r\n", {QStringLiteral("SÃO PAULO=€")}},
        {"long line", QByteArray(100000, 'x') + "\r\n", {QString(100000, 'x')}},
    };
    for (const auto& c : casos) {
        estacao.escreva("ARQ.TXT", c.bytes);
        QStringList lista{"resto"};
        EXPECT_TRUE(CarregueArquivoTexto(estacao.pasta() + "ARQ.TXT", lista)) << c.caso;
        EXPECT_EQ(lista, c.linhas) << c.caso;
        QStringList semLinhaVazia = c.bytes.isEmpty() ? QStringList() : c.linhas;
        EXPECT_EQ(ArquivoToLista(estacao.pasta() + "ARQ.TXT"), semLinhaVazia) << c.caso;
    }
}

TEST(ArquivoTexto, LeiaLinhaArquivo) {
    EstacaoTemporaria estacao;
    estacao.escreva("GPCCHECK.DIR", "C:\\GPC\r\nsegunda\r\nterceira");
    const QString arquivo = estacao.pasta() + "GPCCHECK.DIR";
    const struct { int n; const char* linha; } casos[] = {
        {0, ""}, {-1, ""}, {1, "C:\\GPC"}, {2, "segunda"}, {3, "terceira"}, {4, ""},
    };
    for (const auto& c : casos) EXPECT_EQ(LeiaLinhaArquivo(arquivo, c.n), QString::fromLatin1(c.linha)) << c.n;
    EXPECT_EQ(LeiaLinhaArquivo(estacao.pasta() + "gpccheck.dir", 2), QStringLiteral("segunda"));
    EXPECT_EQ(LeiaLinhaArquivo(estacao.pasta() + "NADA.DIR", 1), QString());
}

TEST(ArquivoTexto, FilesOfOtherSystemsAreFoundWhateverTheirCase) {
    EstacaoTemporaria estacao;
    estacao.escreva("import/wc6169041.pemu", "ATIVO=T\r\n");
    QStringList lista;
    EXPECT_TRUE(CarregueArquivoTexto(estacao.pasta() + "IMPORT/WC6169041.PEMU", lista));
    EXPECT_EQ(lista, QStringList{"ATIVO=T"});
    // Writing under the other case replaces that file instead of making a second one.
    EXPECT_TRUE(SaveFileFromStringList(estacao.pasta() + "IMPORT/WC6169041.PEMU", {"ATIVO=F"}));
    EXPECT_EQ(estacao.leia("import/wc6169041.pemu"), QByteArray("ATIVO=F\r\n"));
    EXPECT_FALSE(QFileInfo::exists(estacao.pasta() + "IMPORT"));
}

TEST(ArquivoTexto, MissingFiles) {
    EstacaoTemporaria estacao;
    QStringList lista{"resto"};
    EXPECT_FALSE(CarregueArquivoTexto(estacao.pasta() + "NADA.TXT", lista));
    EXPECT_TRUE(lista.isEmpty());
    try {
        ArquivoToLista(estacao.pasta() + "NADA.TXT");
        ADD_FAILURE() << "no error raised";
    } catch (const ErroArquivo& e) {
        EXPECT_EQ(e.mensagem(), "Ao transformar em uma lista de texto o arquivo \"" + estacao.pasta() +
                                    "NADA.TXT\" foi gerada a falha: Arquivo de origem não existe");
    }
    EXPECT_FALSE(GraveArquivoTexto(estacao.pasta() + "FALTA/A.TXT", "x"));
    EXPECT_FALSE(SaveFileFromStringList(estacao.pasta() + "FALTA/A.TXT", {"x"}));
    try {
        ListaToArquivo(estacao.pasta() + "FALTA/A.TXT", {"x"});
        ADD_FAILURE() << "no error raised";
    } catch (const ErroArquivo& e) {
        EXPECT_TRUE(e.mensagem().startsWith("Ao transformar uma lista de texto no arquivo \"" +
                                            estacao.pasta() + "FALTA/A.TXT\" foi gerada a falha: "))
            << e.what();
    }
}

TEST(ArquivoTexto, AdicioneListaLogMensalWritesTheMonthsFile) {
    EstacaoTemporaria estacao;
    RelogioFixo relogioFixo(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    instaleRelogio(&relogioFixo);
    const QString log = estacao.pasta() + "LOG.V2/FECHTO CX - ENCERRANTES.LOG";
    EXPECT_TRUE(AdicioneListaLogMensal(log, {"BICO 1", "BICO 2"}));
    EXPECT_TRUE(AdicioneListaLogMensal(log, {"BICO 3"}));
    EXPECT_TRUE(AdicioneListaLogMensal(estacao.pasta() + "LOG.V2/SEMEXTENSAO", {"X"}));
    instaleRelogio(nullptr);
    EXPECT_EQ(estacao.leia("LOG.V2/FECHTO CX - ENCERRANTES 03-2024.LOG"),
              QByteArray("BICO 1\r\nBICO 2\r\n\r\nBICO 3\r\n\r\n"));
    EXPECT_EQ(estacao.leia("LOG.V2/SEMEXTENSAO 03-2024"), QByteArray("X\r\n\r\n"));
}
