#include "fiscal_teste.h"

#include "common/arquivo_texto.h"
#include "common/operador.h"
#include "coupon/estado_cupom.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "printers/estado_impressora_fiscal.h"
#include "support/operador_roteirizado.h"

#include <QFile>

namespace {

class RegistroDia : public FiscalTeste {
protected:
    static int32_t dia(const char* data) { return DataToDiaSerial(QString::fromLatin1(data)); }
    QVector<RegReducaoZ> doEcf(int32_t ecf) {
        QVector<RegReducaoZ> r;
        LeiaReducoesZ(0, 99999999, ecf, r);
        return r;
    }
};

TEST_F(RegistroDia, CouponsAreChosenByTheirFiscalDayAndTheFirstZFallsBackToOne) {
    grave({{1, "10/05/2024", 300, 1, false, {}, {{V("10,00"), V("18,00")}}},
           // Sold after midnight, before the Z of the 10th.
           {2, "11/05/2024", 301, 1, false, {}, {{V("5,00"), V("18,00")}}, 1, 1, "10/05/2024"},
           {3, "11/05/2024", 302, 1, false, {}, {{V("7,00"), V("18,00")}}, 1, 2}});
    const int32_t chave = RegistreMovimentoDoDia(dia("10/05/2024"), 0, true, 0, 0, V("100,00"));
    ASSERT_GT(chave, 0);
    RegReducaoZ r;
    ASSERT_TRUE(ReturnReducaoZ_ByIndexField(r, chave));
    EXPECT_EQ(r.leia<"VENDABRUTA">(), V("15,00"));
    EXPECT_EQ(r.leia<"PRIMEIROCOO">(), 300);
    EXPECT_EQ(r.leia<"ULTIMOCOO">(), 301);
    EXPECT_EQ(r.leia<"REDUCOES">(), 1);
    EXPECT_EQ(r.leia<"REINICIOS">(), 1);
    EXPECT_EQ(r.leia<"COOREDUCAOZ">(), 302);
    EXPECT_EQ(r.leia<"GTINICIAL">(), V("85,00"));
    EXPECT_EQ(r.leia<"GTFINAL">(), V("100,00"));
    EXPECT_EQ(r.leia<"DATAGERACAO">(), 0);
}

TEST_F(RegistroDia, DuplicateDayIsToldAndNothingWritten) {
    grave({{1, "10/05/2024", 300, 1, false, {}, {{V("10,00"), V("18,00")}}}});
    ASSERT_GT(RegistreMovimentoDoDia(dia("10/05/2024"), 5, true, 0, 0, V("5,00")), 0);
    const QByteArray antes = estacao.leia(QStringLiteral("DATA/PDV/REDUCAOZ.DAT"));
    OperadorRoteirizado op;
    op.responda(mrOk);
    EXPECT_EQ(RegistreMovimentoDoDia(dia("10/05/2024"), 5, true, 0, 0, V("5,00")), 0);
    ASSERT_EQ(op.pedidos().size(), 1);
    EXPECT_EQ(op.pedidos()[0].texto, QStringLiteral("(SINTEGRA) MOVIMENTO de 10/05/2024 JÁ lançado anteriormente!"));
    EXPECT_EQ(estacao.leia(QStringLiteral("DATA/PDV/REDUCAOZ.DAT")), antes);
    EXPECT_EQ(doEcf(1).first().leia<"GTINICIAL">(), Valor());  // a grand total below the day's sales
}

TEST_F(RegistroDia, DeletedRecordDoesNotCountAsRegistered) {
    grave({{1, "10/05/2024", 300, 1, false, {}, {{V("10,00"), V("18,00")}}}});
    const int32_t chave = RegistreMovimentoDoDia(dia("10/05/2024"), 5, false, 0, 0, V("50,00"));
    ASSERT_EQ(ExcluaRegistroZ(chave), 0);
    EXPECT_FALSE(ExisteReducaoZ(dia("10/05/2024")));
    EXPECT_GT(RegistreMovimentoDoDia(dia("10/05/2024"), 5, false, 0, 0, V("50,00")), chave);
}

// Days 10, 11 and 14 registered, printer coupons on 12 and 13, only NFC-e on the 9th: the 13th and
// the 12th are filled, the 9th is not, nothing after the 14th.
TEST_F(RegistroDia, MissingDaysBeforeTheLatestRecordAreFilled) {
    zManual("10/05/2024", 1, 10, V("100,00"), V("10,00"));
    zManual("11/05/2024", 1, 11, V("110,00"), V("10,00"));
    grave({{1, "09/05/2024", 200, 1, false, {}, {{V("3,00"), V("18,00")}}, -65, 9},
           {2, "12/05/2024", 210, 1, false, {}, {{V("20,00"), V("18,00")}}, 1, 12},
           {3, "13/05/2024", 220, 1, false, {}, {{V("30,00"), V("18,00")}}, 1, 13},
           {4, "15/05/2024", 230, 1, false, {}, {{V("40,00"), V("18,00")}}, 1, 15}});
    zManual("14/05/2024", 1, 14, V("170,00"), V("10,00"));
    estadoImpressoraFiscal().DataMovimentoECF = dia("15/05/2024");
    EXPECT_EQ(RegistreReducaoZAutomatica(30), 2);
    const QVector<RegReducaoZ> r = doEcf(1);
    QStringList dias;
    for (const RegReducaoZ& z : r) dias << DiaSerialToData(z.leia<"DATA">()).left(2);
    EXPECT_EQ(dias, (QStringList{"10", "11", "12", "13", "14"}));
    // Each filled day ends where its later neighbour starts.
    EXPECT_EQ(r[3].leia<"GTFINAL">(), V("170,00"));
    EXPECT_EQ(r[3].leia<"GTINICIAL">(), V("140,00"));
    EXPECT_EQ(r[2].leia<"GTFINAL">(), V("140,00"));
    EXPECT_EQ(r[2].leia<"REDUCOES">(), 12);
}

TEST_F(RegistroDia, MarkerFileStopsTheFilling) {
    zManual("11/05/2024", 1, 11, V("110,00"), V("10,00"));
    grave({{2, "10/05/2024", 210, 1, false, {}, {{V("20,00"), V("18,00")}}, 1, 10}});
    estadoImpressoraFiscal().DataMovimentoECF = dia("12/05/2024");
    GraveArquivoTexto(frmMain().PastaDados + QStringLiteral("W61732232.SET"), QString());
    EXPECT_EQ(RegistreReducaoZAutomatica(30), 0);
    QFile::remove(frmMain().PastaDados + QStringLiteral("W61732232.SET"));
    EXPECT_EQ(RegistreReducaoZAutomatica(30), 1);
}

// From the day after the latest record to the end day: a day without coupons is passed over and
// the reduction number grows by one per day registered.
TEST_F(RegistroDia, AutomaticProcessingRegistersTheDaysWithCoupons) {
    zManual("10/05/2024", 1, 10, V("100,00"), V("10,00"), 199);
    grave({{1, "11/05/2024", 200, 1, false, {}, {{V("20,00"), V("18,00")}}},
           {2, "11/05/2024", 201, 1, false, {}, {{V("1,00"), V("18,00")}}},
           {3, "13/05/2024", 210, 1, false, {}, {{V("30,00"), V("18,00")}}},
           {4, "13/05/2024", 211, 2, false, {}, {{V("30,00"), V("18,00")}}}});
    QStringList resumo;
    ASSERT_TRUE(ProcesseMovimentosAutomaticos(dia("14/05/2024"), 1, resumo));
    const QVector<RegReducaoZ> r = doEcf(1);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[1].leia<"REDUCOES">(), 11);
    EXPECT_EQ(r[1].leia<"PRIMEIROCOO">(), 200);
    EXPECT_EQ(r[1].leia<"ULTIMOCOO">(), 201);
    EXPECT_EQ(r[1].leia<"GTFINAL">(), V("131,00"));
    EXPECT_EQ(r[2].leia<"DATA">(), dia("13/05/2024"));
    EXPECT_EQ(r[2].leia<"REDUCOES">(), 12);
    EXPECT_EQ(r[2].leia<"PRIMEIROCOO">(), 210);
    EXPECT_EQ(r[2].leia<"GTINICIAL">(), V("131,00"));
    EXPECT_EQ(r[2].leia<"COOREDUCAOZ">(), 210);
    EXPECT_EQ(r[2].leia<"DTEMISSAOREDUCAOZ">(), dia("13/05/2024"));
    EXPECT_EQ(r[2].leia<"HREMISSAOREDUCAOZ">(), 86399);
    EXPECT_EQ(resumo.first(), QStringLiteral("MOVIMENTO DIA 11/05/2024 - REDUÇÃO Z NÚMERO 11."));
    EXPECT_EQ(resumo.size(), 16);
}

TEST_F(RegistroDia, AutomaticProcessingNeedsAFirstRecord) {
    OperadorRoteirizado op;
    op.responda(mrOk);
    QStringList resumo;
    EXPECT_FALSE(ProcesseMovimentosAutomaticos(dia("14/05/2024"), 3, resumo));
    EXPECT_TRUE(op.pedidos()[0].texto.endsWith(QStringLiteral("redução Z do ECF n.3.")));
}

TEST_F(RegistroDia, NextCouponRecordAfterAZ) {
    ASSERT_EQ(RegistreProximoCOO(), 0);
    grave({{1, "10/05/2024", 300, 1, false, {}, {{V("10,00"), V("18,00")}}},
           {2, "10/05/2024", 900, 2, false, {}, {{V("10,00"), V("18,00")}}}});
    ASSERT_EQ(RegistreProximoCOO(), 0);
    QVector<int32_t> proximos;
    const QByteArray bytes = estacao.leia(QStringLiteral("DATA/PDV/W6169161.DAT"));
    ASSERT_EQ(bytes.size(), 2 * RegProximoCOO::Tamanho);
    for (int i = 0; i < 2; ++i)
        proximos << RegProximoCOO::deBytes(bytes.mid(i * RegProximoCOO::Tamanho)).leia<"PROXIMOCOO">();
    EXPECT_EQ(proximos, (QVector<int32_t>{1, 301}));
}

// Coupons moved to another ECF number keep a valid check value; others are untouched.
TEST_F(RegistroDia, CouponsMovedToAnotherEcfKeepValidCheckValues) {
    grave({{1, "10/05/2024", 100, 1, false, {}, {{V("1,00"), V("18,00")}}},
           {2, "10/05/2024", 101, 1, false, {}, {{V("1,00"), V("18,00")}}},
           {3, "10/05/2024", 102, 2, false, {}, {{V("1,00"), V("18,00")}}},
           {4, "10/05/2024", 103, 1, false, {}, {{V("1,00"), V("18,00")}}},
           {5, "12/05/2024", 101, 1, false, {}, {{V("1,00"), V("18,00")}}}});
    ASSERT_TRUE(AltereECFCupons(dia("10/05/2024"), dia("11/05/2024"), 3, 1, 102, 101));
    QVector<int32_t> ecfs;
    for (int32_t chave = 1; chave <= 5; ++chave) {
        RegCupom c;
        ASSERT_TRUE(ReturnCupom_ByIndexField(c, chave));
        EXPECT_TRUE(Cupom_VerifiqueIntegridade(c)) << chave;
        ecfs << c.leia<"IDCOPIA">();
    }
    EXPECT_EQ(ecfs, (QVector<int32_t>{1, 3, 2, 1, 1}));
    EXPECT_FALSE(QFile::exists(frmMain().PastaPDV + QStringLiteral("ALTERACAO_ECF.PND")));
}

TEST_F(RegistroDia, GrandTotalDifferenceCheckIsOff) { EXPECT_FALSE(SC_VerifiqueDiferencaGT()); }

}  // namespace
