#include "common/placa_email_ip.h"

#include <gtest/gtest.h>

TEST(Placa, OldAndMercosulPatterns) {
    const struct { QString placa; bool valida; QString formatada; } casos[] = {
        {"ABC1234", true, "ABC-1234"},
        {"abc-1234", true, "ABC-1234"},
        {"Abc 1234", true, "ABC-1234"},
        {"ABC-1234 ", true, "ABC-1234"},
        {"ABC1D23", true, "ABC-1D23"},    // Mercosul
        {"abc1d23", true, "ABC-1D23"},
        {"ABC-1D23", true, "ABC-1D23"},
        {"ABC 1D23", true, "ABC-1D23"},
        {"AB1234", false, ""},
        {"AB-1234", false, ""},
        {"A1C1234", false, ""},
        {"ABC123", false, ""},
        {"ABC12345", false, ""},
        {"ABC_1234", false, ""},
        {"ABC1DD3", false, ""},
        {"ABC12D3", false, ""},
        {"ABC1D2", false, ""},
        {"", false, ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(PlacaValida(c.placa), c.valida) << c.placa.toStdString();
        EXPECT_EQ(FormatePlaca(c.placa), c.formatada) << c.placa.toStdString();
    }
}

TEST(Email, EveryRule) {
    const struct { QString email; bool valido; } casos[] = {
        {"joao.silva@posto.com.br", true},
        {"a@b.c", true},
        {"joao.silva@posto", false},       // the only dot stands before the "@"
        {"joaosilva", false},
        {"@posto.com", false},
        {".joao@posto.com", false},
        {"joao@.posto.com", false},
        {"joao.@posto.com", false},
        {"joao silva@posto.com", false},
        {"joao@posto.com ", false},
        {"jo@o@posto.com", false},
        {"joao#1@posto.com", false},
        {"joao[1]@posto.com", false},
        {"joão@posto.com", true},  // only the listed characters are refused
    };
    for (const auto& c : casos) EXPECT_EQ(EmailValido(c.email), c.valido) << c.email.toStdString();
}

TEST(Email, EachRefusedCharacter) {
    const QString recusados = " #!?()*&^%$,\"/+=\\|~`<>{}[]";
    ASSERT_EQ(recusados.size(), 26);
    for (const QChar c : recusados) {
        EXPECT_FALSE(EmailValido("jo" + QString(c) + "ao@posto.com")) << QString(c).toStdString();
        EXPECT_FALSE(EmailValido("joao@posto" + QString(c) + ".com")) << QString(c).toStdString();
    }
    EXPECT_TRUE(EmailValido("jo-a_o'1@posto.com"));
}

TEST(EnderecoIP, DottedIPv4) {
    const struct { QString endereco; bool valido; } casos[] = {
        {"192.168.0.1", true},
        {"10.0.0.254", true},
        {"255.255.255.255", true},
        {"1.000.00.0", true},    // zero parts may be written with zeros
        {"192.168.01.1", false}, // a non-zero part with a leading zero
        {"0.1.2.3", false},      // the first part may not begin with 0
        {"01.1.2.3", false},
        {"192.168.0.256", false},
        {"192.168.0.1a", false},
        {"192.168.0", false},
        {"192.168.0.1.", false},
        {"192..0.1", false},
        {"1921.168.0.1", false},
        {"192.168.0.1000", false},
        {"", false},
        {" 192.168.0.1", false},
    };
    for (const auto& c : casos) EXPECT_EQ(EnderecoIPValido(c.endereco), c.valido) << c.endereco.toStdString();
}
