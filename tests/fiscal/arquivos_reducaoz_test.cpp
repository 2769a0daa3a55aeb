#include "fiscal_teste.h"

#include "common/arquivo_texto.h"

#include <QFile>

namespace {

class ArquivosReducaoZ : public FiscalTeste {};

TEST_F(ArquivosReducaoZ, StoringCreatesTheFilesAndKeysGrow) {
    EXPECT_EQ(ReturnNovoIndexFieldReducaoZ(), 1);
    EXPECT_EQ(zManual("10/05/2024", 1, 1, V("0,00"), V("1,00")), 1);
    EXPECT_EQ(zManual("10/05/2024", 2, 1, V("0,00"), V("2,00")), 2);
    EXPECT_EQ(zManual("10/05/2024", 1, 1, V("0,00"), V("1,00")), RegistroNovoZ::Duplicado);
    EXPECT_EQ(ReturnEstampaReducaoZ(), 152);
    EXPECT_EQ(ReturnEstampaReducaoZAliquotas(), 88);
    RegReducaoZ r;
    ASSERT_TRUE(ReturnUltimaReducaoZ_ByECF(r, 2));
    EXPECT_EQ(r.chave(), 2);
    ASSERT_TRUE(ReturnUltimaReducaoZ_ByECF(r, 1));
    EXPECT_EQ(r.chave(), 1);
    EXPECT_FALSE(QFile::exists(ArquivoMudancaReducaoZ()));
}

TEST_F(ArquivosReducaoZ, LinesAreReplacedWholeAndBlankCodesSkipped) {
    zManual("10/05/2024", 1, 1, {}, {});
    zManual("11/05/2024", 1, 2, {}, {});
    ASSERT_TRUE(GraveAliquotasZ(1, {{"18,00", V("5,00")}, {"ACRESCIMO", V("1,00")}, {" ", V("9,00")}}));
    ASSERT_TRUE(GraveAliquotasZ(1, {{"7,00", V("2,00")}}));
    const auto linhas = ReturnAliquotasZ(1);
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].leia<"TOTALIZADOR">(), QStringLiteral("7,00"));
    ASSERT_TRUE(GraveAliquotasZ(1, {{"ACRESCIMO", V("1,00")}, {"DESC", V("3,00")}}));
    EXPECT_EQ(ReturnAliquotasZ(1)[0].leia<"TOTALIZADOR">(), QStringLiteral("ACRES"));
    EXPECT_EQ(ReturnAliquotasZ(2).size(), 1);
}

TEST_F(ArquivosReducaoZ, DeletedRecordsLeaveTheIndexAndTheLookups) {
    zManual("10/05/2024", 1, 1, {}, {});
    zManual("11/05/2024", 1, 2, {}, {});
    ASSERT_EQ(ExcluaRegistroZ(2), 0);
    RegReducaoZ r;
    ASSERT_TRUE(ReturnReducaoZ_ByIndexField(r, 2));
    EXPECT_TRUE(r.leia<"EXCLUIDO">());
    EXPECT_TRUE(ReducaoZ_VerifiqueIntegridade(r));
    ASSERT_TRUE(ReturnUltimaReducaoZ_ByECF(r, 1));
    EXPECT_EQ(r.chave(), 1);
    EXPECT_EQ(ExcluaRegistroZ(9), 1);
    ASSERT_EQ(ExcluaRegistroZ(1), 0);
    ASSERT_TRUE(RecrieIndiceReducaoZ());
    EXPECT_FALSE(QFile::exists(ArquivoReducaoZIDX()));
}

TEST_F(ArquivosReducaoZ, CheckValueCoversTheFiguresNotTheUserNumber) {
    zManual("10/05/2024", 1, 1, {}, V("3,00"));
    RegReducaoZ r;
    ASSERT_TRUE(ReturnReducaoZ_ByIndexField(r, 1));
    r.grave<"NUMEROUSUARIO">(7);
    r.grave<"MFADICIONAL">(65);
    EXPECT_TRUE(ReducaoZ_VerifiqueIntegridade(r));
    r.grave<"GTFINAL">(V("4,00"));
    EXPECT_FALSE(ReducaoZ_VerifiqueIntegridade(r));
}

TEST_F(ArquivosReducaoZ, SerialOfTheDayComesFromTheSerialList) {
    GraveArquivoTexto(frmMain().PastaPDV + QStringLiteral("ECF_3.ECF"),
                      QStringLiteral("01/01/2014|AAA\r\nlixo|CCC\r\n01/06/2014| BBB \r\n"));
    const auto serie = [](const char* d) { return ReturnNumeroSerieECF_ByDia(3, DataToDiaSerial(QString::fromLatin1(d))); };
    EXPECT_EQ(serie("15/03/2014"), QStringLiteral("AAA"));
    EXPECT_EQ(serie("01/06/2014"), QStringLiteral("BBB"));
    EXPECT_EQ(serie("01/12/2014"), QStringLiteral("BBB"));
    EXPECT_EQ(serie("01/12/2013"), QStringLiteral("AAA"));
    EXPECT_EQ(ReturnNumeroSerieECF_ByDia(4, 1), QStringLiteral("BE0000000001"));
}

// The read the shift export takes: the 30 days before the reference day, deleted ones left out.
TEST_F(ArquivosReducaoZ, PeriodListingCoversTheDaysBeforeTheReference) {
    zManual("08/04/2024", 1, 1, {}, {});  // D − 32
    zManual("09/04/2024", 1, 2, {}, {});  // D − 31
    zManual("09/05/2024", 1, 3, {}, V("1,50"));  // D − 1
    zManual("10/05/2024", 1, 4, {}, {});  // D
    zManual("05/05/2024", 2, 9, {}, {});
    ExcluaRegistroZ(5);
    QStringList lista;
    ListeReducoesZ_ByPeriodo(DataToDiaSerial(QStringLiteral("10/05/2024")), 30, lista);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_TRUE(lista[0].startsWith(QStringLiteral("þ27þþ1þþþþ0þþ0þþ2þ")));
    EXPECT_TRUE(lista[1].endsWith(QStringLiteral("þ1,50þþ0,00þþ0,00þþ1,50þþ") +
                                  QString::number(DataToDiaSerial(QStringLiteral("09/05/2024"))) + QStringLiteral("þ")));
}

}  // namespace
