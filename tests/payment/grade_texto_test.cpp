// The grid helpers of the payment screens: emptying a grid with its hidden columns, emptying a
// row, and the alternating row colours.
#include "payment/grade_texto.h"

#include <gtest/gtest.h>

namespace {

GradeTexto gradePreenchida(int fixas, int dados, int colunas) {
    GradeTexto g;
    g.linhasFixas = fixas;
    g.colunas = colunas;
    g.linhas = fixas + dados;
    for (int l = 0; l < g.linhas; ++l)
        for (int c = 0; c < colunas + 30; ++c) g.defina(c, l, QStringLiteral("%1,%2").arg(c).arg(l));
    return g;
}

TEST(GradeTexto, LimpeGridLeavesTheHeadingAndOneEmptyDataRow) {
    GradeTexto g = gradePreenchida(1, 5, 10);
    g.formatosCelula.insert({2, 1}, FormatoCelula{1, false, 255, true});
    g.dicas.insert({0, 1}, QStringLiteral("Informações sobre o cheque"));
    g.fundoLinha.insert(3, 4995618);
    g.fundoColuna.insert(2, 3154448);
    LimpeGrid(g, 20);
    EXPECT_EQ(g.linhas, 2);
    EXPECT_EQ(g.celula(3, 0), "3,0") << "fixed rows are never emptied";
    for (int c = 0; c <= 10 + 29; ++c) EXPECT_EQ(g.celula(c, 1), "") << c;
    for (int l = 2; l <= 5; ++l) {
        EXPECT_EQ(g.celula(10 + 20, l), "") << "hidden column within the extras, row " << l;
        EXPECT_EQ(g.celula(10 + 21, l), QStringLiteral("31,%1").arg(l)) << "beyond the extras, row " << l;
    }
    EXPECT_TRUE(g.formatosCelula.isEmpty());
    EXPECT_TRUE(g.dicas.isEmpty()) << "the data row keeps no hint of its own";
    EXPECT_TRUE(g.fundoLinha.isEmpty());
    EXPECT_TRUE(g.fundoColuna.isEmpty());
}

TEST(GradeTexto, LimpeGridOnAGridWithoutDataRowsStillLeavesOne) {
    GradeTexto g;
    g.linhasFixas = 1;
    g.linhas = 1;
    g.colunas = 3;
    g.defina(0, 0, QStringLiteral("TITULO"));
    LimpeGrid(g, 0);
    EXPECT_EQ(g.linhas, 2);
    EXPECT_EQ(g.celula(0, 0), "TITULO");
}

TEST(GradeTexto, LimpeLinhaGridEmptiesOneRowOnly) {
    GradeTexto g = gradePreenchida(1, 5, 4);
    g.formatosCelula.insert({1, 3}, FormatoCelula{2, true, 0, false});
    LimpeLinhaGrid(g, 3, 0);
    EXPECT_EQ(g.linhas, 6);
    for (int c = 0; c <= 4 + 29; ++c) EXPECT_EQ(g.celula(c, 3), "") << c;
    EXPECT_EQ(g.celula(0, 2), "0,2");
    EXPECT_EQ(g.celula(0, 4), "0,4");
    EXPECT_TRUE(g.formatosCelula.contains({1, 3})) << "the row's formats stay";
    LimpeLinhaGrid(g, 2, 40);
    EXPECT_EQ(g.celula(40, 2), "") << "the first column given is emptied even past the bound";
    EXPECT_EQ(g.celula(33, 2), "33,2");
}

TEST(GradeTexto, AlterneCoresGridPaintsByTheRowIndexInTheGrid) {
    struct Caso {
        int fixas, dados;
        QHash<int, uint32_t> esperado;
    };
    const Caso casos[] = {
        {0, 3, {{0, 3154448}, {1, 4995618}, {2, 3154448}}},
        {1, 2, {{1, 4995618}, {2, 3154448}}},
        {1, 0, {{1, 4995618}}},
    };
    for (const Caso& c : casos) {
        GradeTexto g;
        g.linhasFixas = c.fixas;
        g.linhas = c.fixas + c.dados;
        AlterneCoresGrid(g, 3154448, 4995618);
        EXPECT_EQ(g.fundoLinha, c.esperado) << c.fixas << " " << c.dados;
    }
}

}  // namespace
