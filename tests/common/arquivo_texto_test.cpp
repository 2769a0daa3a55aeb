#include "common/arquivo_texto.h"

#include "common/arquivos.h"
#include "common/lista_controle.h"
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
        // As editors and DOS tools leave a file: neither is part of the text.
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" "A=1\r\nB=2\r\n", {"A=1", "B=2"}},
        {"one end-of-file byte after the last line end", "A=1\r\n\x1A", {"A=1"}},
        {"an end-of-file byte inside the last line stays", "A=1\x1A", {"A=1\x1A"}},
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

// A check-lined list that an editor saved again (its mark, an end-of-file byte) still passes its check.
TEST(ArquivoTexto, ACheckLinedListSavedByAnEditorStillPasses) {
    EstacaoTemporaria estacao;
    const QString arquivo = estacao.pasta() + "LISTA.PEMU";
    ASSERT_TRUE(SalveListaComControle({"A=1", "B=2"}, arquivo, 616917, 4321));
    QByteArray bytes = estacao.leia("LISTA.PEMU");
    estacao.escreva("LISTA.PEMU", "\xEF\xBB\xBF" + bytes + "\x1A");
    QStringList linhas;
    ASSERT_TRUE(CarregueListaComControle(arquivo, linhas, 616917, 4321));
    EXPECT_EQ(linhas, (QStringList{"A=1", "B=2"}));
}

// Files other programs write are handed on only whole, every line read.
TEST(ArquivoTexto, AnOutsideFileIsReadWholeOrNotAtAll) {
    EstacaoTemporaria estacao;
    const QChar d(0xFE);
    const struct {
        const char* caso;
        QByteArray bytes;
        QChar delimitador;
        LeituraExterna leitura;
        int linha;
    } casos[] = {
        {"whole", "A\r\nB\r\n", {}, LeituraExterna::Ok, 0},
        {"mark and end-of-file byte", "\xEF\xBB\xBF" "A\r\n\x1A", {}, LeituraExterna::Ok, 0},
        {"cut", "A\r\nB", {}, LeituraExterna::Cortado, 0},
        {"two end-of-file bytes", "A\r\n\x1A\x1A", {}, LeituraExterna::Cortado, 0},
        {"NUL bytes after the end", QByteArray("A\r\n\0\0", 5), {}, LeituraExterna::Cortado, 0},
        {"a NUL inside a line", QByteArray("A\r\nB\0C\r\n", 8), {}, LeituraExterna::LinhaIlegivel, 2},
        {"fields whole", "\xFE" "1\xFE\r\n\r\n\xFE" "2\xFE\r\n", d, LeituraExterna::Ok, 0},
        {"a line re-encoded in UTF-8", "\xFE" "1\xFE\r\n\xC3\xBE" "2\xC3\xBE\r\n", d, LeituraExterna::LinhaIlegivel, 2},
        {"a tab inside a line", "A\tB\r\n", {}, LeituraExterna::Ok, 0},
        {"a carriage return of its own inside a line", "A\r\nB\rC\r\n", {}, LeituraExterna::LinhaIlegivel, 2},
        {"another control byte inside a line", "A\x02" "B\r\n", {}, LeituraExterna::LinhaIlegivel, 1},
        {"an end-of-file byte inside a line", "A\x1A" "B\r\n", {}, LeituraExterna::LinhaIlegivel, 1},
        {"a second byte-order mark", "\xEF\xBB\xBF" "A\r\n\xEF\xBB\xBF" "B\r\n", {}, LeituraExterna::LinhaIlegivel, 2},
        {"a last field without its closing delimiter", "\xFE" "1\xFE\r\n\xFE" "2\xFE\xFE" "3\r\n", d,
         LeituraExterna::LinhaIlegivel, 2},
        {"blanks after the closing delimiter", "\xFE" "1\xFE  \r\n", d, LeituraExterna::Ok, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        estacao.escreva("EXTERNO.PEMU", c.bytes);
        QStringList linhas{"resto"};
        int linha = -1;
        EXPECT_EQ(LeiaArquivoExterno(estacao.pasta() + "EXTERNO.PEMU", linhas, c.delimitador, &linha), c.leitura);
        EXPECT_EQ(linha, c.linha);
        EXPECT_EQ(linhas.isEmpty(), c.leitura != LeituraExterna::Ok);
    }
    QStringList linhas;
    EXPECT_EQ(LeiaArquivoExterno(estacao.pasta() + "NENHUM.PEMU", linhas), LeituraExterna::Ausente);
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
