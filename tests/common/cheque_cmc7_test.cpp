#include "common/cheque_cmc7.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// Modulo 10 worked out by hand: double every other digit from the right, sum the digits.
int modulo10(const QString& digitos) {
    int soma = 0;
    bool dobra = true;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i, dobra = !dobra) {
        int v = (digitos[i].unicode() - u'0') * (dobra ? 2 : 1);
        soma += v / 10 + v % 10;
    }
    return (10 - soma % 10) % 10;
}

// A line built from its parts with the three check digits in place.
QString linha(const QString& banco, const QString& agencia, const QString& compensacao,
              const QString& cheque, const QString& conta) {
    const QString campo2 = compensacao + cheque + "5";
    return banco + agencia + QString::number(modulo10(campo2)) + campo2
           + QString::number(modulo10(banco + agencia)) + conta + QString::number(modulo10(conta));
}

QString troque(QString texto, int posicao) {  // posicao from 1
    QChar& c = texto[posicao - 1];
    c = QChar(u'0' + (c.unicode() - u'0' + 1) % 10);
    return texto;
}

const QString Linha = linha("237", "1234", "018", "000456", "0001234567");

}  // namespace

TEST(CMC7, ThreeCheckDigits) {
    ASSERT_EQ(Linha.size(), 30);
    const struct { QString texto; bool valido; } casos[] = {
        {Linha, true},
        {FormateCMC7(Linha), true},
        {troque(Linha, 8), false},   // check digit of field 2
        {troque(Linha, 19), false},  // check digit of bank and agency
        {troque(Linha, 30), false},  // check digit of the account
        {troque(Linha, 12), false},
        {Linha.left(29), false},
        {Linha + "1", false},
    };
    for (const auto& c : casos) EXPECT_EQ(CMC7Valido(c.texto), c.valido) << c.texto.toStdString();
}

TEST(CMC7, FormatsOnlyThirtyDigits) {
    EXPECT_EQ(FormateCMC7(Linha), "<" + Linha.mid(0, 8) + "<" + Linha.mid(8, 10) + ">" + Linha.mid(18)
                                      + ":");
    EXPECT_EQ(FormateCMC7(Linha.left(29)), Linha.left(29));
}

TEST(CMC7, AccountKeepsTheDigitsItsBankUses) {
    const struct { QString banco; QString conta; QString contaUsada; } casos[] = {
        {"399", "1234567890", "1234567890"},
        {"041", "1234567890", "1234567890"},
        {"001", "9912345678", "0012345678"},
        {"353", "9912345678", "0012345678"},
        {"477", "9912345678", "0012345678"},
        {"745", "9912345678", "0012345678"},
        {"104", "9123456789", "0123456789"},
        {"389", "9123456789", "0123456789"},
        {"453", "9123456789", "0123456789"},
        {"756", "9123456789", "0123456789"},
        {"341", "9999123456", "0000123456"},
        {"237", "9991234567", "0001234567"},
    };
    for (const auto& c : casos) {
        QString banco, agencia, conta, cheque, compensacao;
        const QString l = linha(c.banco, "0321", "018", "000456", c.conta);
        ASSERT_TRUE(DecomponhaCMC7(FormateCMC7(l), banco, agencia, conta, cheque, compensacao))
            << c.banco.toStdString();
        EXPECT_EQ(banco, c.banco);
        EXPECT_EQ(agencia, "0321");
        EXPECT_EQ(compensacao, "018");
        EXPECT_EQ(cheque, "000456");
        EXPECT_EQ(conta, c.contaUsada) << c.banco.toStdString();
    }
}

TEST(CMC7, ReaderEndMarkAndUnreadableCharacters) {
    QString banco, agencia, conta, cheque, compensacao;
    EXPECT_TRUE(DecomponhaCMC7(FormateCMC7(Linha) + "?", banco, agencia, conta, cheque, compensacao));
    EXPECT_EQ(cheque, "000456");

    QString comFalha = FormateCMC7(Linha);
    comFalha[5] = u'?';
    EXPECT_FALSE(DecomponhaCMC7(comFalha, banco, agencia, conta, cheque, compensacao));
    EXPECT_FALSE(DecomponhaCMC7(troque(Linha, 30), banco, agencia, conta, cheque, compensacao));
    EXPECT_TRUE(banco.isEmpty());
}
