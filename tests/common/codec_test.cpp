#include "common/codec.h"

#include <gtest/gtest.h>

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
