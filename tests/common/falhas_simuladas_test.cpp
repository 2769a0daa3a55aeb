// A simulator's FALHAS.INI: a switch is taken whether it was written as a bare key or under a
// [Falhas] section, in any case of its key; other sections are the simulator's own.
#include "common/falhas_simuladas.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FalhasSimuladas, ASwitchIsTakenWrittenEitherWay) {
    const struct {
        const char* caso;
        QByteArray conteudo;
        QString venda;
        int atraso;
    } casos[] = {
        {"bare keys", "Venda=silencio\r\nAtrasoMs=250\r\n", "silencio", 250},
        {"bare keys as Qt writes them", "[General]\nVenda=silencio\n", "silencio", 0},
        {"under [Falhas]", "[Falhas]\r\nVENDA=recusa\r\nATRASOMS=10\r\n", "recusa", 10},
        {"any case of section and key", "[falhas]\nvenda=lixo\n", "lixo", 0},
        {"the section's key wins over a bare one", "Venda=silencio\n[Falhas]\nVenda=recusa\n", "recusa", 0},
        {"other sections are not switches", "[ZUMPY]\nVenda=recusa\n", "", 0},
        {"comments and blanks", "; Venda=recusa\n\n  Venda = lixo  \n", "lixo", 0},
        {"not a number", "AtrasoMs=muito\n", "", 0},
    };
    for (const auto& c : casos) {
        QTemporaryDir pasta;
        QFile f(pasta.filePath("FALHAS.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.conteudo);
        f.close();
        const FalhasSimuladas falhas(f.fileName());
        EXPECT_TRUE(falhas.lido()) << c.caso;
        EXPECT_EQ(falhas.valor(QStringLiteral("Venda")), c.venda) << c.caso;
        EXPECT_EQ(falhas.inteiro(QStringLiteral("AtrasoMs"), 0), c.atraso) << c.caso;
    }
    const FalhasSimuladas ausente(QStringLiteral("/nao/existe/FALHAS.INI"));
    EXPECT_FALSE(ausente.lido());
    EXPECT_EQ(ausente.valor(QStringLiteral("Venda"), QStringLiteral("padrao")), "padrao");
}

}  // namespace
