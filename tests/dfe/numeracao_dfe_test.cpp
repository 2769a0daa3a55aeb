// Document numbers on a real server database: the generators per model and series, the numbers
// the authority did not consume taken over on the same day, the check digit of the key, and the
// two guards: a document keeps its one number, and a number is never handed out twice.
#include "dfe/fila/numeracao_dfe.h"
#include "fila_teste.h"

namespace {

// The day of a request is the database server's, whose clock stamps it: today and yesterday are
// that clock's.
class NumeracaoDFeTest : public FilaDFeTeste {
protected:
    static QString diaServidor(int deslocamento, const char* hora) {
        // Written "DD.MM.YYYY", which the server reads day first.
        return linha(QStringLiteral("select dateadd(%1 day to current_date) from rdb$database").arg(deslocamento))
                   .replace(u'/', u'.') +
               ' ' + QLatin1String(hora);
    }
    static QString hoje(const char* hora) { return diaServidor(0, hora); }
    static QString ontem(const char* hora) { return diaServidor(-1, hora); }
};

TEST(NumeracaoDFe, GeneratorNamesByKindAndSeries) {
    const struct { int tipo, serie; const char* nome; } casos[] = {
        {2, 1, "DFE_NUMERONF_001_G2"},     {0, 1, "DFE_NUMERONF_NFE_001_G2"}, {2, 12, "DFE_NUMERONF_012_G2"},
        {0, 890, "DFE_NUMERONF_NFE_890_G2"}, {2, 1234, "DFE_NUMERONF_123_G2"}, {1, 1, ""}, {5, 1, ""},
    };
    for (const auto& c : casos) EXPECT_EQ(DFe_NomeGeradorNumeroNF(c.tipo, c.serie), QString::fromLatin1(c.nome)) << c.serie;
}

TEST(NumeracaoDFe, CheckDigitModulo11) {
    const struct { const char* digitos; const char* dv; } casos[] = {
        {"5206043300991100250655012000000780026730161", "5"},  // a key of the authority's manual
        {"0000000000000000000000000000000000000000000", "0"},  // remainder 0
        {"6", "0"},                                            // 6 x 2 = 12: remainder 1 gives 0 too
        {"1", "9"},                                            // 2: 11 - 2
        {"19", "1"},                                           // 9 x 2 + 1 x 3 = 21: 11 - 10
        {"100000000", "9"},                                    // the ninth digit weighs 2 again
    };
    for (const auto& c : casos)
        EXPECT_EQ(DFe_CalculeDigitoVerificador(QString::fromLatin1(c.digitos)), QString::fromLatin1(c.dv)) << c.digitos;
}

TEST_F(NumeracaoDFeTest, WithoutFreeNumbersTwoDocumentsTakeConsecutiveGeneratorValues) {
    EXPECT_EQ(DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1), 1);
    EXPECT_EQ(DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1), 2);
    EXPECT_EQ(linha("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = 'DFE_NUMERONF_001_G2'"), "1");
    // The NF-e of the same series counts on its own.
    EXPECT_EQ(DFe_Spooler_ReturnNumeroNF(0, QStringLiteral("SERVIDOR01"), 1), 1);
}

TEST_F(NumeracaoDFeTest, YesterdaysFreeNumberGoesToTimeOutAndTodaysIsTakenOver) {
    insiraDFe(1, 65, 1, 40, 902, ontem("18:00:00"));
    insiraDFe(2, 65, 1, 41, 911, hoje("09:00:00"));
    EXPECT_EQ(DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1), 41);
    EXPECT_EQ(statusDe(1), 901);
    EXPECT_EQ(statusDe(2), 903);
    // The generator was not touched.
    EXPECT_EQ(linha("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = 'DFE_NUMERONF_001_G2'"), "0");
}

// An earlier day's free number below one in use is never taken, yet still goes to the time-out
// pass like any other of its day.
TEST_F(NumeracaoDFeTest, YesterdaysFreeNumberBelowOneInUseGoesToTimeOutToo) {
    insiraDFe(1, 65, 1, 40, 902, ontem("18:00:00"));
    insiraDFe(2, 65, 1, 41, 1000, ontem("18:05:00"));
    EXPECT_EQ(DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1), 1);
    EXPECT_EQ(statusDe(1), 901);
}

TEST_F(NumeracaoDFeTest, TheLowerOfTwoFreeNumbersIsUsedFirst) {
    insiraDFe(1, 65, 1, 52, 902, hoje("09:00:00"));
    insiraDFe(2, 65, 1, 50, 902, hoje("09:30:00"));
    EXPECT_EQ(DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1), 50);
    EXPECT_EQ(statusDe(2), 903);
    EXPECT_EQ(statusDe(1), 902);
    EXPECT_EQ(DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1), 52);
}

TEST_F(NumeracaoDFeTest, FreeNumbersOfOtherModelSeriesOrSpoolerAreNotTaken) {
    insiraDFe(1, 55, 1, 70, 902, hoje("09:00:00"));
    insiraDFe(2, 65, 2, 71, 902, hoje("09:00:00"));
    insiraDFe(3, 65, 1, 72, 902, hoje("09:00:00"), QStringLiteral("OUTRO"));
    EXPECT_EQ(DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1), 1);
    EXPECT_EQ(statusDe(1), 902);
    EXPECT_EQ(statusDe(2), 902);
    EXPECT_EQ(statusDe(3), 902);
}

// Another spooler's pass claims the number between the read and the claim: this one must not
// hand out the same number a second time.
TEST_F(NumeracaoDFeTest, ANumberClaimedMeanwhileIsNotHandedOutAgain) {
    insiraDFe(1, 65, 1, 60, 902, hoje("09:00:00"));
    instalePassoNumeracaoDFe([] { rode("update DFE_MAIN set STATUS = 903 where INDEXFIELD = 1"); });
    const int32_t numero = DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1);
    instalePassoNumeracaoDFe(nullptr);
    EXPECT_NE(numero, 60);
    EXPECT_EQ(numero, 1);
}

// A 902 row whose number another row of the series already carries at a live status (issued,
// timed out, being sent): the authority may have that number, so it is not free.
TEST_F(NumeracaoDFeTest, ANumberAnotherLiveRowCarriesIsNotTakenOver) {
    const struct { int status; bool livre; } casos[] = {
        {1000, false}, {901, false}, {11, false}, {1001, false}, {903, true}, {904, true},
    };
    int id = 1;
    for (const auto& c : casos) {
        rode("delete from DFE_MAIN");
        insiraDFe(id, 65, 1, 80, 902, hoje("09:00:00"));
        insiraDFe(id + 1, 65, 1, 80, c.status, hoje("09:05:00"));
        const int32_t numero = DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1);
        EXPECT_EQ(numero == 80, c.livre) << c.status;
        id += 2;
    }
}

// A free number below one of the series still in use or waiting for its answer (any spooler's)
// would make the numbers go back, and one of unknown fate may turn out authorised: only free
// numbers above it let it be taken over.
TEST_F(NumeracaoDFeTest, AFreeNumberBelowOneInUseIsNotTakenOver) {
    const struct { int status; const char* spooler; bool livre; } casos[] = {
        {1000, "SERVIDOR01", false}, {901, "SERVIDOR01", false}, {10, "SERVIDOR01", false},
        {11, "SERVIDOR01", false},   {1001, "SERVIDOR01", false}, {903, "SERVIDOR01", false},
        {1010, "SERVIDOR01", false}, {901, "OUTRO", false},       {902, "SERVIDOR01", true},
        {911, "OUTRO", true},
    };
    for (const auto& c : casos) {
        rode("delete from DFE_MAIN");
        insiraDFe(1, 65, 1, 80, 902, hoje("09:00:00"));
        insiraDFe(2, 65, 1, 81, c.status, hoje("09:05:00"), QString::fromLatin1(c.spooler));
        EXPECT_EQ(DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1) == 80, c.livre) << c.status << ' ' << c.spooler;
        EXPECT_EQ(statusDe(1), c.livre ? 903 : 902) << c.status << ' ' << c.spooler;
    }
}

// Another spooler draws a number between the read and the claim, and is sending it or has not
// written it into its row yet: the claim sees it either way.
TEST_F(NumeracaoDFeTest, ANumberDrawnAboveMeanwhileStopsTheClaim) {
    const struct { const char* nome; void (*passo)(); } casos[] = {
        {"sent", [] {
             rode("set generator DFE_NUMERONF_001_G2 to 61");
             insiraDFe(2, 65, 1, 61, 11, hoje("09:01:00"), QStringLiteral("OUTRO"));
         }},
        {"drawn, not written", [] { rode("set generator DFE_NUMERONF_001_G2 to 61"); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        rode("delete from DFE_MAIN");
        ASSERT_EQ(DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1) > 0, true);  // the generator exists
        rode("set generator DFE_NUMERONF_001_G2 to 60");
        insiraDFe(1, 65, 1, 60, 902, hoje("09:00:00"));
        instalePassoNumeracaoDFe(c.passo);
        const int32_t numero = DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1);
        instalePassoNumeracaoDFe(nullptr);
        EXPECT_EQ(numero, 62);
        EXPECT_EQ(statusDe(1), 902);
    }
}

// With the generator: a free number is taken over while every number it gave above is on a free
// row, and not when one it gave is on no row (drawn by a spooler that died before writing it).
TEST_F(NumeracaoDFeTest, EveryNumberTheGeneratorGaveAboveAFreeOneMustBeFree) {
    const struct { int gerador; bool livre; } casos[] = {{61, true}, {62, false}, {60, true}};
    for (const auto& c : casos) {
        rode("delete from DFE_MAIN");
        ASSERT_GT(DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1), 0);
        rode(QStringLiteral("set generator DFE_NUMERONF_001_G2 to %1").arg(c.gerador));
        insiraDFe(1, 65, 1, 60, 902, hoje("09:00:00"));
        if (c.gerador >= 61) insiraDFe(2, 65, 1, 61, 902, hoje("09:01:00"));
        EXPECT_EQ(DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1) == 60, c.livre) << c.gerador;
    }
}

TEST_F(NumeracaoDFeTest, AFreeRowWithoutNumberGivesNoZero) {
    insiraDFe(1, 65, 1, 0, 911, hoje("09:00:00"));
    EXPECT_EQ(DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1), 1);
}

TEST_F(NumeracaoDFeTest, ADocumentIsNumberedOnceWhateverTheCalls) {
    insiraDFe(7, 65, 1, 0, 10, hoje("09:00:00"));
    EXPECT_EQ(DFe_Spooler_NumereDocumento(7), 1);
    EXPECT_EQ(DFe_Spooler_NumereDocumento(7), 1);
    EXPECT_EQ(linha("select NUMERONF from DFE_MAIN where INDEXFIELD = 7"), "1");
    // The second call spent no number.
    EXPECT_EQ(DFe_Spooler_ReturnNumeroNF(2, QStringLiteral("SERVIDOR01"), 1), 2);
    EXPECT_EQ(DFe_Spooler_NumereDocumento(999), 0);
}

}  // namespace
