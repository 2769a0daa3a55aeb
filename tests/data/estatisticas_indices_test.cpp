// The indexes' figures the engine plans by: made on an empty table they stay at 0, and a join of
// one shift's rows then reads the whole item table; worked out again, the same query takes the
// shift's index. The plans are read as the engine gives them.
#include "banco_temporario.h"

#include "data/estatisticas_indices.h"

#include <QMutex>

#include <gtest/gtest.h>

namespace {

const QString SelecaoItensTurno = QStringLiteral(
    "SELECT CI.* FROM CI JOIN CM ON CM.INDEXFIELD = CI.CHAVE WHERE CM.TURNO = 2000050 ORDER BY CI.CHAVE, CI.ITEM");

class EstatisticasIndices : public ::testing::Test {
protected:
    void SetUp() override {
        banco.rode({"CREATE TABLE CM (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, TURNO INTEGER, DIA INTEGER)",
                    "CREATE INDEX CM_TURNO ON CM (TURNO)",
                    "CREATE TABLE CI (CHAVE INTEGER NOT NULL, ITEM INTEGER, TEXTO VARCHAR(40))",
                    "CREATE INDEX CI_CHAVE ON CI (CHAVE)",
                    "CREATE TABLE VAZIA (K INTEGER)",
                    "CREATE INDEX VAZIA_K ON VAZIA (K)"});
        // 20 000 coupons of 100 shifts, three items each.
        banco.rode({"CREATE PROCEDURE ENCHA (DE INTEGER, ATE INTEGER, ITENS INTEGER) AS DECLARE K INTEGER; "
                    "DECLARE I INTEGER; BEGIN K = :DE; WHILE (:K <= :ATE) DO BEGIN "
                    "INSERT INTO CM VALUES (:K, 2000000 + :K / 200, :K / 700); I = 1; "
                    "WHILE (:I <= :ITENS) DO BEGIN INSERT INTO CI VALUES (:K, :I, 'ITEM'); I = :I + 1; END "
                    "K = :K + 1; END END",
                    "EXECUTE PROCEDURE ENCHA(1, 20000, 3)"});
    }
    QString plano(const QString& sql) {
        Consulta q(&banco.conexao);
        q.definaSQL(sql);
        return q.plano();
    }
    double seletividade(const QString& indice) {
        Consulta q(&banco.conexao);
        q.definaSQL(QStringLiteral("SELECT RDB$STATISTICS AS S FROM RDB$INDICES WHERE RDB$INDEX_NAME = :I"));
        q.parametro("I", indice);
        EXPECT_TRUE(q.abra());
        return q.campo("S").real();
    }
    BancoTemporario banco;
};

TEST_F(EstatisticasIndices, AShiftsItemsReadTheWholeTableUntilTheFiguresAreWorkedOut) {
    EXPECT_EQ(seletividade("CM_TURNO"), 0);
    EXPECT_TRUE(plano(SelecaoItensTurno).contains("CI NATURAL")) << plano(SelecaoItensTurno).toStdString();

    const ResultadoEstatisticas r = RecalculeEstatisticasIndices(banco.conexao, AlcanceEstatisticas::NuncaCalculadas);
    EXPECT_TRUE(r.ok()) << r.falhas.join("; ").toStdString();
    // The primary key and the two indexes of the filled tables; the empty one's stays as it is.
    EXPECT_EQ(r.recalculados, 3);
    EXPECT_GT(seletividade("CM_TURNO"), 0);
    EXPECT_EQ(seletividade("VAZIA_K"), 0);
    const QString depois = plano(SelecaoItensTurno);
    EXPECT_FALSE(depois.contains("NATURAL")) << depois.toStdString();
    EXPECT_TRUE(depois.contains("CM_TURNO")) << depois.toStdString();
}

TEST_F(EstatisticasIndices, IndexesAlreadyWorkedOutAreLeftAloneUnlessAllAreAsked) {
    ASSERT_TRUE(RecalculeEstatisticasIndices(banco.conexao, AlcanceEstatisticas::NuncaCalculadas).ok());
    EXPECT_EQ(RecalculeEstatisticasIndices(banco.conexao, AlcanceEstatisticas::NuncaCalculadas).recalculados, 0);
    // A table that grew keeps its old figure until every index is worked out again.
    const double antes = seletividade("CM_TURNO");
    banco.rode({"EXECUTE PROCEDURE ENCHA(20001, 40000, 0)"});
    EXPECT_EQ(seletividade("CM_TURNO"), antes);
    const ResultadoEstatisticas r =
        RecalculeEstatisticasIndices(banco.conexao, AlcanceEstatisticas::Todas, {QStringLiteral("CM")});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.recalculados, 2);
    EXPECT_LT(seletividade("CM_TURNO"), antes);
}

TEST_F(EstatisticasIndices, AStatementKeptOnTheConnectionTakesTheNewPlan) {
    QStringList planos;
    QMutex trava;
    instaleObservadorPlanos([&](const QString& sql, const QString& plano) {
        QMutexLocker t(&trava);
        if (sql == SelecaoItensTurno) planos << plano;
    });
    const auto rode = [&] {
        Consulta q(&banco.conexao);
        q.definaSQL(SelecaoItensTurno);
        ASSERT_TRUE(q.abra());
    };
    rode();
    ASSERT_TRUE(RecalculeEstatisticasIndices(banco.conexao, AlcanceEstatisticas::NuncaCalculadas).ok());
    rode();
    instaleObservadorPlanos(nullptr);
    ASSERT_EQ(planos.size(), 2);
    EXPECT_TRUE(planos[0].contains("NATURAL"));
    EXPECT_FALSE(planos[1].contains("NATURAL")) << planos[1].toStdString();
}

TEST_F(EstatisticasIndices, ADisconnectedDatabaseIsAFailureNotAnEmptyPass) {
    Conexao solta;
    const ResultadoEstatisticas r = RecalculeEstatisticasIndices(solta, AlcanceEstatisticas::Todas);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.recalculados, 0);
}

}  // namespace

// The PDV server's day: the first call of the day starts a pass over every index on a thread of
// its own, a later call files the day it ended; another call that day starts none, the next day
// one again. The pass works out the figures of a table that grew since.
#include "common/calendario.h"
#include "common/relogio.h"
#include "data/regs_flags.h"
#include "esquema_fixture.h"

namespace {

class PasseDiarioEstatisticas : public EsquemaTest {
protected:
    void SetUp() override {
        EsquemaTest::SetUp();
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == "AtualizeTabelaRegs") ASSERT_TRUE(TBDVersion::RodePasso(p));
        RodeComandos(BD().IB_ConnectionSERVER,
                     {"CREATE TABLE CRESCE (K INTEGER NOT NULL PRIMARY KEY, TURNO INTEGER)", "CREATE INDEX CRESCE_TURNO ON CRESCE (TURNO)",
                      "CREATE PROCEDURE ENCHA_CRESCE (DE INTEGER, ATE INTEGER) AS DECLARE K INTEGER; BEGIN K = :DE; "
                      "WHILE (:K <= :ATE) DO BEGIN INSERT INTO CRESCE VALUES (:K, :K / 100); K = :K + 1; END END",
                      "EXECUTE PROCEDURE ENCHA_CRESCE(1, 1000)", "SET STATISTICS INDEX CRESCE_TURNO"});
    }
    double seletividade() {
        Transacao t(&BD().IB_ConnectionSERVER);
        Consulta q(&BD().IB_ConnectionSERVER, &t);
        q.definaSQL(QStringLiteral("SELECT RDB$STATISTICS AS S FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'CRESCE_TURNO'"));
        EXPECT_TRUE(q.abra());
        const double s = q.campo("S").real();
        q.feche();
        t.confirme();
        return s;
    }
    QString ultimoDia() {
        QString v;
        REGS_LerValor(QStringLiteral("ESTATISTICAS_INDICES"), QStringLiteral("ULTIMO_DIA"), QString(), v);
        return v;
    }
};

TEST_F(PasseDiarioEstatisticas, OncePerDayOnAThreadOfItsOwnAndTheDayFiledWhenItEnded) {
    const double antes = seletividade();
    RodeComandos(BD().IB_ConnectionSERVER, {"EXECUTE PROCEDURE ENCHA_CRESCE(1001, 20000)"});
    ASSERT_EQ(seletividade(), antes);
    const QString hoje = QString::number(ReturnDiaSerialHoje());

    EXPECT_TRUE(PasseDiarioEstatisticasIndices(BD().IB_ConnectionSERVER));  // started
    ASSERT_TRUE(AguardeRecalculoEstatisticas(60000));
    EXPECT_TRUE(ultimoDia().isEmpty());  // filed by the next call, on this thread
    EXPECT_FALSE(PasseDiarioEstatisticasIndices(BD().IB_ConnectionSERVER));
    EXPECT_EQ(ultimoDia(), hoje);
    EXPECT_LT(seletividade(), antes);
    // The same day: nothing more.
    EXPECT_FALSE(PasseDiarioEstatisticasIndices(BD().IB_ConnectionSERVER));
    // A day later (the day filed is yesterday's): a new pass.
    ASSERT_TRUE(REGS_GravarValor(QStringLiteral("ESTATISTICAS_INDICES"), QStringLiteral("ULTIMO_DIA"), QString(),
                                 QString::number(SubtraiaDiasDiaSerial(ReturnDiaSerialHoje(), 1))));
    EXPECT_TRUE(PasseDiarioEstatisticasIndices(BD().IB_ConnectionSERVER));
    ASSERT_TRUE(AguardeRecalculoEstatisticas(60000));
    EXPECT_FALSE(PasseDiarioEstatisticasIndices(BD().IB_ConnectionSERVER));
    EXPECT_EQ(ultimoDia(), hoje);
}

}  // namespace
