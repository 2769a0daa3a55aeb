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
