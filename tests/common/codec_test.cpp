#include "common/codec.h"

#include <gtest/gtest.h>

#include <iconv.h>

TEST(Codec, HighRangeMapsToWindowsCharacters) {
    const struct { unsigned char byte; char16_t unicode; } casos[] = {
        {0x80, 0x20AC}, {0x8A, 0x0160}, {0x91, 0x2018}, {0x96, 0x2013}, {0x9F, 0x0178},
        {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
        {0xE9, 0x00E9}, {0xFE, 0x00FE}, {0x41, 0x0041}, {0x00, 0x0000},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Codec::deByte(c.byte).unicode(), c.unicode) << int(c.byte);
        EXPECT_EQ(Codec::paraByte(QChar(c.unicode)), c.byte) << int(c.byte);
    }
}

TEST(Codec, EveryByteSurvivesTheRoundTrip) {
    QByteArray todos;
    for (int b = 0; b < 256; ++b) todos += char(b);
    EXPECT_EQ(Codec::paraWin1252(Codec::deWin1252(todos)), todos);
}

TEST(Codec, UnencodableCharactersBecomeQuestionMarks) {
    bool ok = true;
    EXPECT_EQ(Codec::paraWin1252(u"a\u4E2Db", &ok), QByteArray("a?b"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(Codec::paraWin1252(u"Ação €", &ok), QByteArray("A\xE7\xE3o \x80"));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(Codec::representavel(u"\u0100"));
}

// Every byte from 0x80 to 0xFF against the C library's own table, an independent source: the
// bytes Windows-1252 leaves undefined (which iconv refuses) map to the control character of the
// same number, as Windows does.
TEST(Codec, HighHalfMatchesTheCLibrarysTable) {
    iconv_t conversor = iconv_open("UTF-16LE", "WINDOWS-1252");
    ASSERT_NE(conversor, iconv_t(-1));
    for (int b = 0x80; b <= 0xFF; ++b) {
        char entrada = char(b);
        char saida[4] = {};
        char* de = &entrada;
        char* para = saida;
        size_t resta = 1, livre = sizeof saida;
        iconv(conversor, nullptr, nullptr, nullptr, nullptr);
        const bool definido = iconv(conversor, &de, &resta, &para, &livre) != size_t(-1);
        const char16_t esperado =
            definido ? char16_t(uint8_t(saida[0]) | (uint8_t(saida[1]) << 8)) : char16_t(b);
        EXPECT_EQ(Codec::deByte(uint8_t(b)).unicode(), esperado) << std::hex << b;
        EXPECT_EQ(Codec::paraByte(QChar(esperado)), b) << std::hex << b;
    }
    iconv_close(conversor);
}
