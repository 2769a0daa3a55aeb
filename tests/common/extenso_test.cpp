#include "common/extenso.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Extenso, WritesAmountsInPortugueseWords) {
    // Outputs that end with the currency word keep its blank.
    const struct { const char16_t* numero; const char16_t* normalizado; const char16_t* extenso; } casos[] = {
        {u"1,00", u"1,00", u"um Real "},
        {u"2,00", u"2,00", u"dois Reais "},
        {u"0,01", u"0,01", u"um centavo"},
        {u"0,45", u"0,45", u"quarenta e cinco centavos"},
        {u"0,10", u"0,10", u"dez centavos"},
        {u"1,01", u"1,01", u"um Real e um centavo"},
        {u"2,35", u"2,35", u"dois Reais e trinta e cinco centavos"},
        {u"21", u"21,00", u"vinte e um Reais "},
        {u"5,5", u"5,50", u"cinco Reais e cinqüenta centavos"},
        {u"12,349", u"12,34", u"doze Reais e trinta e quatro centavos"},
        {u"7,", u"7,00", u"sete Reais "},
        {u"15,00", u"15,00", u"quinze Reais "},
        {u"100,00", u"100,00", u"cem Reais "},
        {u"101,00", u"101,00", u"cento e um Reais "},
        {u"110,00", u"110,00", u"cento e dez Reais "},
        {u"200,00", u"200,00", u"duzentos Reais "},
        {u"343,00", u"343,00", u"trezentos e quarenta e três Reais "},
        {u"1000,00", u"1000,00", u"um mil Reais "},
        {u"1001,00", u"1001,00", u"um mil e um Reais "},
        {u"1050,00", u"1050,00", u"um mil e cinqüenta Reais "},
        {u"2500,00", u"2500,00", u"dois mil quinhentos Reais "},
        {u"1000,01", u"1000,01", u"um mil Reais e um centavo"},
        {u"999999,99", u"999999,99",
         u"novecentos e noventa e nove mil novecentos e noventa e nove Reais e noventa e nove centavos"},
        {u"1000000,00", u"1000000,00", u"1000000,00Reais "},
        {u"0,00", u"0,00", u""},
        {u"0", u"0,00", u""},
    };
    for (const auto& c : casos) {
        TExtenso e;
        e.setNumero(QString::fromUtf16(c.numero));
        EXPECT_EQ(e.Extenso(), QString::fromUtf16(c.extenso)) << QString::fromUtf16(c.numero).toStdString();
        EXPECT_EQ(e.Numero(), QString::fromUtf16(c.normalizado)) << QString::fromUtf16(c.numero).toStdString();
    }
}

TEST(Extenso, ChangingAWordRebuildsTheText) {
    TExtenso e;
    e.setNumero(QStringLiteral("1,01"));
    e.setMoeda(QStringLiteral("Dólar"));
    e.setFracao(QStringLiteral("cent"));
    EXPECT_EQ(e.Extenso(), QStringLiteral("um Dólar e um cent"));
    e.setNumero(QStringLiteral("3,20"));
    e.setPluralMoeda(QStringLiteral("Dólares"));
    e.setPluralFracao(QStringLiteral("cents"));
    EXPECT_EQ(e.Extenso(), QStringLiteral("três Dólares e vinte cents"));
}

TEST(Extenso, TextThatIsNotAnAmountIsRefusedAndChangesNothing) {
    TExtenso e;
    e.setNumero(QStringLiteral("2,00"));
    for (const char* ruim : {"-5,00", "1.000,00", ",50", "", "1a,00", "1,2,3", " 5,00"}) {
        EXPECT_THROW(e.setNumero(QString::fromLatin1(ruim)), std::invalid_argument) << ruim;
        EXPECT_EQ(e.Numero(), QStringLiteral("2,00")) << ruim;
        EXPECT_EQ(e.Extenso(), QStringLiteral("dois Reais ")) << ruim;
    }
}
