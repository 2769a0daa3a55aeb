#include "common/xml_listas.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct Listas {
    bool achou;
    QStringList caminhos;
    QStringList valores;
};

Listas leia(const QStringList& linhas) {
    Listas l;
    l.achou = XMLToListas(linhas, l.caminhos, l.valores);
    return l;
}

}  // namespace

TEST(XMLToListas, PathsAndValues) {
    const struct { QStringList linhas; QStringList caminhos; QStringList valores; } casos[] = {
        {{"<A><B>1</B><C/></A>"}, {"<A><B>", "<A><C>"}, {"1", ""}},
        {{"<retorno>", "  <status>ok</status>", "  <msg>Depósito feito</msg>", "</retorno>"},
         {"<RETORNO><STATUS>", "<RETORNO><MSG>"},
         {"OK", "DEPÓSITO FEITO"}},
        // Blanks before a tag's ">" are met only across lines (within a line " >" is a sign).
        {{"<A><B ", ">x</B><C /", ">y</A>"}, {"<A><B>", "<A><C>", "<A>"}, {"X", "", "Y"}},
        {{"<A>1 &lt; 2 &gt; 0</A>"}, {"<A>"}, {"1 < 2 > 0"}},
        {{"<A>1 < 2</A>", "<B>3 > 2</B>"}, {"<A>", "<B>"}, {"1 < 2", "3 > 2"}},
        {{"<LISTA><DEPOSITODET><V>1</V></DEPOSITODET><DEPOSITODET><V>2</V></DEPOSITODET></LISTA>"},
         {"<LISTA><DEPOSITODET><V>", "<LISTA><DEPOSITODET><V>"},
         {"1", "2"}},
    };
    for (const auto& c : casos) {
        const Listas l = leia(c.linhas);
        EXPECT_TRUE(l.achou) << c.linhas.join("").toStdString();
        EXPECT_EQ(l.caminhos, c.caminhos) << c.linhas.join("").toStdString();
        EXPECT_EQ(l.valores, c.valores) << c.linhas.join("").toStdString();
    }
}

TEST(XMLToListas, NothingFound) {
    for (const QStringList& linhas : {QStringList{}, QStringList{""}, QStringList{"texto solto"},
                                      QStringList{"<A></A>"}}) {
        QStringList caminhos{"velho"}, valores{"velho"};
        EXPECT_FALSE(XMLToListas(linhas, caminhos, valores)) << linhas.join("").toStdString();
        EXPECT_TRUE(caminhos.isEmpty());
        EXPECT_TRUE(valores.isEmpty());
    }
}

TEST(XMLToListas, TextAfterTheLastTagEndsTheReading) {
    const Listas l = leia({"<A>1</A>resto>sem tag"});
    EXPECT_EQ(l.caminhos, (QStringList{"<A>", ""}));
    EXPECT_EQ(l.valores, (QStringList{"1", "RESTO>SEM TAG"}));
}

TEST(XMLToListas, RandomAndTruncatedInputEnds) {
    const QString xml = "<RET><ST>OK</ST><LISTA><DEPOSITODET><V>1 < 2</V><X/></DEPOSITODET></LISTA></RET>";
    for (qsizetype n = 0; n <= xml.size(); ++n) {
        for (const QString& pedaco : {xml.left(n), xml.mid(n)}) {
            SCOPED_TRACE(pedaco.toStdString());
            const Listas l = leia({pedaco});
            EXPECT_EQ(l.caminhos.size(), l.valores.size());
            EXPECT_EQ(l.achou, !l.caminhos.isEmpty());
        }
        // Once the status is whole, every cut of the rest still reads it first.
        if (xml.left(n).contains("<ST>OK</ST>")) {
            const Listas l = leia({xml.left(n)});
            ASSERT_TRUE(l.achou) << n;
            EXPECT_EQ(l.caminhos.first(), "<RET><ST>") << n;
            EXPECT_EQ(l.valores.first(), "OK") << n;
        }
    }
    EXPECT_EQ(leia({xml}).caminhos, (QStringList{"<RET><ST>", "<RET><LISTA><DEPOSITODET><V>",
                                                 "<RET><LISTA><DEPOSITODET><X>"}));
    EXPECT_EQ(leia({xml}).valores, (QStringList{"OK", "1 < 2", ""}));
    QStringList caminhos, valores;
    const QString alfabeto = "<>/ aB&;\r\n";
    std::mt19937 gerador(11);
    std::uniform_int_distribution<int> letra(0, int(alfabeto.size()) - 1);
    for (int i = 0; i < 2000; ++i) {
        QString texto;
        for (int k = 0; k < 60; ++k) texto += alfabeto[letra(gerador)];
        XMLToListas({texto}, caminhos, valores);
        EXPECT_EQ(caminhos.size(), valores.size());
    }
}
