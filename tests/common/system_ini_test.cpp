#include "common/system_ini.h"

#include "support/estacao_temporaria.h"
#include "support/impressao.h"

#include <QDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

QByteArray registro(const QByteArray& linha) {
    QByteArray r(TamanhoRegistroConfig, '\0');
    r[0] = char(linha.size());
    r.replace(1, linha.size(), linha);
    return r;
}

QByteArray registros(std::initializer_list<QByteArray> linhas) {
    QByteArray r;
    for (const QByteArray& l : linhas) r += registro(l);
    return r;
}

// The line texts of a record file, as its records hold them.
QList<QByteArray> linhas(const QByteArray& arquivo) {
    QList<QByteArray> r;
    for (qsizetype i = 0; i + TamanhoRegistroConfig <= arquivo.size(); i += TamanhoRegistroConfig)
        r << arquivo.mid(i + 1, uint8_t(arquivo[i]));
    return r;
}

}  // namespace

TEST(ArquivoConfigRegistros, Leitura) {
    const struct {
        const char* rotulo;
        QByteArray arquivo;
        QString chave;
        QString esperado;
    } casos[] = {
        {"chave em qualquer caixa", registros({"EXPORTPATH=C:\\EXP"}), "exportpath", "C:\\EXP"},
        {"primeira linha que comeca pela chave", registros({"PATHX=1", "PATH=2"}), "PATH", "1"},
        {"linha com ; nunca e lida", registros({"EXPORTPATH=C:\\X ;old", "EXPORTPATH=D:\\"}), "EXPORTPATH", "D:\\"},
        {"comentario", registros({";EXPORTPATH=A", "EXPORTPATH=B"}), "EXPORTPATH", "B"},
        {"linha sem =", registros({"EXPORTPATH", "EXPORTPATH=B"}), "EXPORTPATH", "B"},
        {"brancos finais", registros({"RESUMO_CAIXA=101   "}), "RESUMO_CAIXA", "101"},
        {"valor com =", registros({"K=a=b"}), "K", "a=b"},
        {"windows-1252", registros({"NOME=Jos\xE9"}), "NOME", QString::fromUtf8("José")},
        {"chave acentuada", registros({"A\xC7\xC3O=1"}), QString::fromUtf8("ação"), "1"},
        {"ausente", registros({"A=1"}), "B", ""},
        {"registro final partido", registros({"A=1"}) + QByteArray("\x03" "B=2", 4), "B", ""},
    };
    for (const auto& c : casos) {
        EstacaoTemporaria estacao;
        estacao.escreva("SYSTEM.INI", c.arquivo);
        EXPECT_EQ(LeiaConfigArquivo(estacao.pasta() + "SYSTEM.INI", c.chave), c.esperado) << c.rotulo;
    }
}

TEST(ArquivoConfigRegistros, ArquivoAusenteOuComOutraCaixaNoNome) {
    EstacaoTemporaria estacao;
    EXPECT_EQ(LeiaConfigArquivo(estacao.pasta() + "SYSTEM.INI", "EXPORTPATH"), "");
    estacao.escreva("system.ini", registros({"EXPORTPATH=X"}));
    EXPECT_EQ(LeiaConfigArquivo(estacao.pasta() + "SYSTEM.INI", "EXPORTPATH"), "X");
    ASSERT_TRUE(GraveConfigArquivo(estacao.pasta() + "SYSTEM.INI", "", "EXPORTPATH", "Y"));
    EXPECT_EQ(linhas(estacao.leia("system.ini")), QList<QByteArray>({"EXPORTPATH=Y"}));
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "SYSTEM.INI"));
}

TEST(ArquivoConfigRegistros, GravarComComentarioEDepoisNoLugar) {
    EstacaoTemporaria estacao;
    const QString arquivo = estacao.pasta() + "SYSTEM.INI";
    ASSERT_TRUE(GraveConfigArquivo(arquivo, "Pasta de exportacao", "EXPORTPATH", "C:\\EXP"));
    QByteArray bytes = estacao.leia("SYSTEM.INI");
    EXPECT_EQ(bytes.size(), 2 * TamanhoRegistroConfig);
    EXPECT_EQ(linhas(bytes), QList<QByteArray>({";Pasta de exportacao", "EXPORTPATH=C:\\EXP"}));
    EXPECT_EQ(bytes.mid(1 + 20, TamanhoRegistroConfig - 21), QByteArray(TamanhoRegistroConfig - 21, '\0'));

    ASSERT_TRUE(GraveConfigArquivo(arquivo, "Pasta de exportacao", "exportpath", "D:\\Novo"));
    bytes = estacao.leia("SYSTEM.INI");
    EXPECT_EQ(bytes.size(), 2 * TamanhoRegistroConfig);
    EXPECT_EQ(linhas(bytes), QList<QByteArray>({";Pasta de exportacao", "EXPORTPATH=D:\\Novo"}));

    ASSERT_TRUE(GraveConfigArquivo(arquivo, "", "resumo_caixa", "0110"));
    EXPECT_EQ(linhas(estacao.leia("SYSTEM.INI")),
              QList<QByteArray>({";Pasta de exportacao", "EXPORTPATH=D:\\Novo", "RESUMO_CAIXA=0110"}));
    EXPECT_EQ(LeiaConfigArquivo(arquivo, "Resumo_Caixa"), "0110");
}

TEST(ArquivoConfigRegistros, LinhaComPontoEVirgulaNuncaESubstituida) {
    EstacaoTemporaria estacao;
    estacao.escreva("SYSTEM.INI", registros({"EXPORTPATH=C:\\X ;old"}));
    ASSERT_TRUE(GraveConfigArquivo(estacao.pasta() + "SYSTEM.INI", "", "EXPORTPATH", "D:\\"));
    EXPECT_EQ(linhas(estacao.leia("SYSTEM.INI")), QList<QByteArray>({"EXPORTPATH=C:\\X ;old", "EXPORTPATH=D:\\"}));
}

TEST(ArquivoConfigRegistros, ChaveSoComAZEmMaiusculasELinhaCortadaEm255) {
    EstacaoTemporaria estacao;
    const QString arquivo = estacao.pasta() + "SYSTEM.INI";
    ASSERT_TRUE(GraveConfigArquivo(arquivo, "", QString::fromUtf8("chave_ç"), "x"));
    ASSERT_TRUE(GraveConfigArquivo(arquivo, "", "LONGA", QString(300, u'v')));
    const QList<QByteArray> l = linhas(estacao.leia("SYSTEM.INI"));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], QByteArray("CHAVE_\xE7=x"));
    EXPECT_EQ(l[1].size(), 255);
    EXPECT_EQ(LeiaConfigArquivo(arquivo, "LONGA"), QString(249, u'v'));
}

TEST(ArquivoConfigRegistros, RegistroFinalPartidoEReescrito) {
    EstacaoTemporaria estacao;
    estacao.escreva("SYSTEM.INI", registros({"A=1"}) + QByteArray("\x03" "B=2", 4));
    ASSERT_TRUE(GraveConfigArquivo(estacao.pasta() + "SYSTEM.INI", "", "B", "3"));
    const QByteArray bytes = estacao.leia("SYSTEM.INI");
    EXPECT_EQ(bytes.size(), 2 * TamanhoRegistroConfig);
    EXPECT_EQ(linhas(bytes), QList<QByteArray>({"A=1", "B=3"}));
}

TEST(ArquivoConfigRegistros, ArquivoQueNaoAbreNaoEApagado) {
    EstacaoTemporaria estacao;
    // A folder under the file's name: it exists and cannot be opened as a file.
    ASSERT_TRUE(QDir().mkpath(estacao.pasta() + "SYSTEM.INI"));
    EXPECT_FALSE(GraveConfigArquivo(estacao.pasta() + "SYSTEM.INI", "c", "A", "1"));
    EXPECT_TRUE(QFileInfo(estacao.pasta() + "SYSTEM.INI").isDir());
}

// The reading that tells why nothing came: no key, no file, or a file not read up to the key.
TEST(ArquivoConfigRegistros, LeituraDizPorQueNadaVeio) {
    const QByteArray cortado = registros({"A=1"}) + QByteArray("\x03" "B=2", 4);
    const struct {
        const char* rotulo;
        std::optional<QByteArray> arquivo;  // none: no file; empty: a folder of that name
        QString chave;
        LeituraConfig esperada;
        QString valor;
    } casos[] = {
        {"lida", registros({"A=1", "B=2"}), "B", LeituraConfig::Lido, "2"},
        {"vazia mas lida", registros({"B="}), "B", LeituraConfig::Lido, ""},
        {"sem a chave", registros({"A=1"}), "B", LeituraConfig::SemChave, ""},
        {"arquivo vazio", QByteArray(""), "B", LeituraConfig::SemChave, ""},
        {"uma pasta com o nome", QByteArray(), "B", LeituraConfig::Falhou, ""},
        {"sem arquivo", std::nullopt, "B", LeituraConfig::SemArquivo, ""},
        {"cortado antes da chave", cortado, "B", LeituraConfig::Falhou, ""},
        {"cortado depois da chave", cortado, "A", LeituraConfig::Lido, "1"},
    };
    for (const auto& c : casos) {
        EstacaoTemporaria estacao;
        const QString arquivo = estacao.pasta() + "SYSTEM.INI";
        if (c.arquivo && c.arquivo->isNull()) ASSERT_TRUE(QDir().mkpath(arquivo));
        else if (c.arquivo) estacao.escreva("SYSTEM.INI", *c.arquivo);
        QString valor = QStringLiteral("antes");
        EXPECT_EQ(LeiaConfigArquivo(arquivo, c.chave, valor), c.esperada) << c.rotulo;
        EXPECT_EQ(valor, c.valor) << c.rotulo;
    }
}
