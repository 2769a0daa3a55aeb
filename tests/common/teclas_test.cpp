#include "common/teclas.h"

#include <gtest/gtest.h>

TEST(Teclas, FiltreTeclaNumericaKeepsDigitsAndWhatIsAllowed) {
    const struct { char16_t tecla; bool decimais, negativos; char16_t resultado; } casos[] = {
        {u'5', false, false, u'5'}, {u'0', false, false, u'0'}, {u'9', true, true, u'9'},
        {u'\b', false, false, u'\b'},
        {u',', false, false, 0}, {u',', true, false, u','}, {u'.', true, false, u'.'},
        {u'.', false, true, 0},
        {u'-', false, false, 0}, {u'-', true, false, 0}, {u'-', false, true, u'-'},
        {u'a', true, true, 0}, {u' ', true, true, 0}, {u'\r', true, true, 0}, {u'+', true, true, 0},
    };
    for (const auto& c : casos) {
        QChar tecla(c.tecla);
        FiltreTeclaNumerica(tecla, c.decimais, c.negativos);
        EXPECT_EQ(tecla.unicode(), c.resultado) << int(c.tecla) << c.decimais << c.negativos;
    }
}

TEST(Teclas, FiltreTeclaAlfanumericaKeepsCapitalsDigitsBlankAndBackspace) {
    const struct { char16_t tecla, resultado; } casos[] = {
        {u'a', u'A'}, {u'z', u'Z'}, {u'Q', u'Q'}, {u'5', u'5'}, {u' ', u' '}, {u'\b', u'\b'},
        {u'ç', 0}, {u'Ç', 0}, {u'é', 0}, {u'-', 0}, {u'\r', 0}, {u'\u00FE', 0},
    };
    for (const auto& c : casos) {
        QChar tecla(c.tecla);
        FiltreTeclaAlfanumerica(tecla);
        EXPECT_EQ(tecla.unicode(), c.resultado) << int(c.tecla);
    }
}
