// The export files' lines: fields taken from the front, the .FIP check field, and whole files
// read only when they arrived whole.
#include "exchange/escritor_exportacao.h"
#include "exchange/linha_exportacao.h"
#include "support/estacao_temporaria.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QChar P(0xFE);

QString linha(const QString& modelo) {
    QString l = modelo;
    return l.replace('|', P);
}

TEST(LinhaExportacao, FieldsAreTakenFromTheFrontOfTheLine) {
    const struct {
        const char* linha;
        int quantidade;
        QStringList campos;
    } casos[] = {
        {"|1||||x|", 3, {"1", "", "x"}},
        {"|  JOSE  ||12|", 2, {"JOSE", "12"}},
        {"abc|2||3|", 3, {"", "", "3"}},     // not begun by the separator: the first field is empty
        {"|1|", 3, {"1", "", ""}},           // missing fields read empty
        {"|1||2||3|", 2, {"1", "2"}},        // surplus fields are ignored
        {"", 2, {"", ""}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(exportacao::CamposLinha(linha(c.linha), c.quantidade), c.campos) << c.linha;
}

TEST(LinhaExportacao, TheCheckFieldCoversEveryDataFieldExactly) {
    const QStringList campos = {"1001", "JOÃO DA SILVA", "12,50"};
    const QString fip = exportacao::MonteLinha(campos, true);
    QStringList lidos = exportacao::CamposLinha(fip, 4);
    const QString verificacao = lidos.takeLast();
    EXPECT_EQ(lidos, campos);
    EXPECT_FALSE(verificacao.isEmpty());
    EXPECT_TRUE(exportacao::VerificacaoConfere(lidos, verificacao));
    // A check that differs only in letter case is refused (on the first line whose check has letters).
    bool comLetras = false;
    for (int i = 0; i < 50 && !comLetras; ++i) {
        const QStringList c = {QString::number(1000 + i), "PRODUTO"};
        const QString v = exportacao::CampoVerificacao(c);
        if (v.toLower() == v) continue;
        comLetras = true;
        EXPECT_TRUE(exportacao::VerificacaoConfere(c, v));
        EXPECT_FALSE(exportacao::VerificacaoConfere(c, v.toLower()));
    }
    EXPECT_TRUE(comLetras);
    QStringList mudados = lidos;
    mudados[2] = "12,51";
    EXPECT_FALSE(exportacao::VerificacaoConfere(mudados, verificacao));
    // The blanks a field is written with are not part of what the check covers.
    EXPECT_TRUE(exportacao::VerificacaoConfere({"1001", " JOÃO DA SILVA ", "12,50"}, verificacao));
}

TEST(LinhaExportacao, AFileIsReadOnlyWhenItArrivedWhole) {
    EstacaoTemporaria estacao;
    const QString pasta = estacao.pasta();
    QStringList linhas;
    EXPECT_EQ(exportacao::LeiaArquivoExportacao(pasta, "CLIENTES.PEMU", linhas), exportacao::LeituraExportacao::Ausente);
    estacao.escreva("clientes.pemu", "\xFE" "1\xFE\xFE" "JO\xC3O\xFE\r\n\xFE" "2\xFE\xFE" "ANA\xFE\r\n");
    ASSERT_EQ(exportacao::LeiaArquivoExportacao(pasta, "CLIENTES.PEMU", linhas), exportacao::LeituraExportacao::Ok);
    EXPECT_EQ(linhas, (QStringList{linha("|1||JOÃO|"), linha("|2||ANA|")}));
    estacao.escreva("clientes.pemu", "\xFE" "1\xFE\xFE" "JO\xC3O\xFE\r\n\xFE" "2\xFE\xFE" "AN");
    EXPECT_EQ(exportacao::LeiaArquivoExportacao(pasta, "CLIENTES.PEMU", linhas), exportacao::LeituraExportacao::Cortado);
    EXPECT_TRUE(linhas.isEmpty());
}

TEST(LinhaExportacao, TheSimulatedBackOfficeDamagesWhatItIsAskedTo) {
    EstacaoTemporaria estacao;
    const EscritorExportacao escritor(estacao.pasta());
    const TabelaExportada t{"CAIXAS.FIP", {{"1", "CAIXA 1", ""}, {"2", "CAIXA 2", "X"}}};
    ASSERT_TRUE(escritor.graveTabela(t));
    QStringList linhas;
    ASSERT_EQ(exportacao::LeiaArquivoExportacao(estacao.pasta(), "CAIXAS.FIP", linhas), exportacao::LeituraExportacao::Ok);
    for (const QString& l : linhas) {
        QStringList c = exportacao::CamposLinha(l, 4);
        const QString v = c.takeLast();
        EXPECT_TRUE(exportacao::VerificacaoConfere(c, v)) << l.toStdString();
    }
    ASSERT_TRUE(escritor.graveTabela(t, DanoExportacao::VerificacaoErrada));
    ASSERT_EQ(exportacao::LeiaArquivoExportacao(estacao.pasta(), "CAIXAS.FIP", linhas), exportacao::LeituraExportacao::Ok);
    QStringList ultima = exportacao::CamposLinha(linhas.last(), 4);
    const QString v = ultima.takeLast();
    EXPECT_FALSE(exportacao::VerificacaoConfere(ultima, v));
    ASSERT_TRUE(escritor.graveTabela(t, DanoExportacao::ArquivoCortado));
    EXPECT_EQ(exportacao::LeiaArquivoExportacao(estacao.pasta(), "CAIXAS.FIP", linhas),
              exportacao::LeituraExportacao::Cortado);
    ASSERT_TRUE(escritor.graveTabela(t, DanoExportacao::ArquivoAusente));
    EXPECT_EQ(exportacao::LeiaArquivoExportacao(estacao.pasta(), "CAIXAS.FIP", linhas),
              exportacao::LeituraExportacao::Ausente);
}

// Walked line by line the file gives what the whole read gives, lines and verdict, whatever the
// damage and wherever a line falls across the reader's blocks.
TEST(LinhaExportacao, TheWalkGivesTheLinesAndTheVerdictOfTheWholeRead) {
    EstacaoTemporaria estacao;
    QByteArray muitas;
    for (int i = 0; i < 60000; ++i) muitas += "\xFE" + QByteArray::number(i) + "\xFE\xFE" "PRODUTO " + QByteArray::number(i) + "\xFE\r\n";
    const QByteArray longa = "\xFE" + QByteArray(3 << 20, 'L') + "\xFE\r\n";
    const struct {
        const char* nome;
        QByteArray bytes;
    } casos[] = {
        {"whole", "\xFE" "1\xFE\r\n\xFE" "2\xFE\r\n"},
        {"empty", ""},
        {"lone LF ends", "\xFE" "1\xFE\n\xFE" "2\xFE\n"},
        {"byte-order mark", "\xEF\xBB\xBF\xFE" "1\xFE\r\n"},
        {"only a mark", "\xEF\xBB\xBF"},
        {"DOS end", "\xFE" "1\xFE\r\n\x1A"},
        {"only the DOS end", "\x1A"},
        {"two DOS ends", "\xFE" "1\xFE\r\n\x1A\x1A"},
        {"cut", "\xFE" "1\xFE\r\n\xFE" "2"},
        {"NUL in a line", QByteArray("\xFE" "1\xFE\r\n\xFE" "2\0\xFE\r\n", 11)},
        {"line without its delimiter", "\xFE" "1\xFE\r\nX\r\n"},
        {"blank line", "\xFE" "1\xFE\r\n  \r\n\xFE" "2\xFE\r\n"},
        {"UTF-8", "\xC3\xBE" "1\xC3\xBE\r\n"},
        {"unreadable line and cut", "X\r\n\xFE" "2"},
        {"many lines over the blocks", muitas},
        {"a line longer than a block", longa + "\xFE" "2\xFE\r\n"},
        {"many lines then cut", muitas + "\xFE" "9"},
    };
    for (const auto& c : casos) {
        estacao.escreva("PRODUTOS.PEMU", c.bytes);
        QStringList inteiras;
        int ilegivelInteira = 0;
        const auto inteira =
            exportacao::LeiaArquivoExportacao(estacao.pasta(), "PRODUTOS.PEMU", inteiras, exportacao::FormaExportacao::Campos,
                                              &ilegivelInteira);
        QStringList percorridas;
        int ilegivel = 0, contadas = 0, ultimo = 0;
        const auto percorrida = exportacao::PercorraArquivoExportacao(
            estacao.pasta(), "PRODUTOS.PEMU",
            [&](const QString& l, int numero) {
                percorridas << l;
                EXPECT_EQ(numero, ultimo + 1) << c.nome;
                ultimo = numero;
                return true;
            },
            exportacao::FormaExportacao::Campos, &ilegivel, &contadas);
        EXPECT_EQ(percorrida, inteira) << c.nome;
        EXPECT_EQ(ilegivel, ilegivelInteira) << c.nome;
        if (inteira == exportacao::LeituraExportacao::Ok) {
            EXPECT_EQ(percorridas, inteiras) << c.nome;
            EXPECT_EQ(contadas, inteiras.size()) << c.nome;
        }
    }
    QFile::remove(estacao.pasta() + "PRODUTOS.PEMU");
    EXPECT_EQ(exportacao::PercorraArquivoExportacao(estacao.pasta(), "PRODUTOS.PEMU", {}),
              exportacao::LeituraExportacao::Ausente);
}

}  // namespace
