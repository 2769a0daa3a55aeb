#include "support/dfe_documento_teste.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
DFeTeste::NFCe NFCeDoExemplo() {
    DFeTeste::NFCe d;
    d.numero = 123;
    d.total = Valor::deBruto(123450);
    d.emissao = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0), QTimeZone(-3 * 3600));
    return d;
}
}  // namespace

TEST(DocumentoTeste, KeyCheckDigitIsModulo11) {
    const struct { const char* base; int dv; } casos[] = {
        {"3526121234567800019565001000000123110203040", 0},
        {"3526121234567800019565001000000124110203040", 8},
        {"3526121234567800019565001000000125110203040", 5},
        {"3526121234567800019565001000000126110203040", 2},
        {"3526121234567800019565001000000127110203040", 0},  // remainder 1
        {"3526121234567800019565001000000135110203040", 1},  // remainder 10
    };
    for (const auto& c : casos)
        EXPECT_EQ(DFeTeste::DigitoChave(QString::fromLatin1(c.base)), c.dv) << c.base;
}

TEST(DocumentoTeste, KeyCarriesTheDocumentFields) {
    DFeTeste::NFCe d = NFCeDoExemplo();
    d.serie = 7;
    d.numero = 4567;
    d.tipoEmissao = 9;
    const QString chave = d.chaveCalculada();
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(chave.left(6), QStringLiteral("352612"));
    EXPECT_EQ(chave.mid(6, 14), QStringLiteral("12345678000195"));
    EXPECT_EQ(chave.mid(20, 2), QStringLiteral("65"));
    EXPECT_EQ(chave.mid(22, 3), QStringLiteral("007"));
    EXPECT_EQ(chave.mid(25, 9), QStringLiteral("000004567"));
    EXPECT_EQ(chave.mid(34, 1), QStringLiteral("9"));
    EXPECT_TRUE(d.xml().contains(QStringLiteral("Id=\"NFe%1\"").arg(chave)));
    EXPECT_TRUE(d.xml().contains(QStringLiteral("<cDV>%1</cDV>").arg(chave.right(1))));
    // A key the test gives is used as given, for the documents that must be refused.
    d.chave = QString(44, u'1');
    EXPECT_TRUE(d.xml().contains(QStringLiteral("Id=\"NFe%1\"").arg(d.chave)));
}

TEST(DocumentoTeste, FixtureIsTheBuildersDocument) {
    QFile arquivo(QStringLiteral(PDV_PASTA_FIXTURES_DFE "/nfce_exemplo.xml"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(arquivo.readAll());
    EXPECT_EQ(xml, NFCeDoExemplo().xml());
    EXPECT_TRUE(xml.contains(QStringLiteral("<vNF>12.34</vNF>")));
}
