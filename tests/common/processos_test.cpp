#include "common/processos.h"

#include "support/estacao_temporaria.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

TEST(Processos, ArgumentsReachTheProgramAsTheyAre) {
    EstacaoTemporaria estacao;
    const QString p = estacao.pasta();
    const QStringList nomes = {
        "com espaço", "aspas \"duplas\"", "aspas 'simples'", "a; touch INVADIU",
        "$(touch INVADIU)", "`touch INVADIU`", "a && b | c > d", "*",
    };
    QStringList argumentos;
    for (const QString& n : nomes) argumentos += p + n;
    EXPECT_EQ(ExecuteEAguarde(QStringLiteral("touch"), argumentos, 10000), 0);
    for (const QString& n : nomes) EXPECT_TRUE(QFileInfo::exists(p + n)) << n.toStdString();
    EXPECT_FALSE(QFileInfo::exists(p + "INVADIU"));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("INVADIU")));
}

TEST(Processos, ExecuteEAguardeGivesTheExitCode) {
    const struct { const char* programa; QStringList argumentos; int resultado; } casos[] = {
        {"true", {}, 0},
        {"false", {}, 1},
        {"sh", {"-c", "exit 7"}, 7},
        {"sh", {"-c", "kill -9 $$"}, ProcessoInterrompido},
        {"programa-que-nao-existe", {}, ProcessoNaoIniciado},
        {"", {}, ProcessoNaoIniciado},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ExecuteEAguarde(QString::fromLatin1(c.programa), c.argumentos, 10000), c.resultado)
            << c.programa << ' ' << c.argumentos.join(' ').toStdString();
    }
}

TEST(Processos, WaitEndsAtItsLimit) {
    EXPECT_EQ(ExecuteEAguarde(QStringLiteral("sleep"), {"30"}, 50), ProcessoTempoEsgotado);
}

TEST(Processos, ExecuteComandoDoesNotWait) {
    EstacaoTemporaria estacao;
    const QString marca = estacao.pasta() + "INICIADO; sim";
    EXPECT_TRUE(ExecuteComando(QStringLiteral("touch"), {marca}));
    QDeadlineTimer limite(10000);
    while (!QFileInfo::exists(marca) && !limite.hasExpired()) QThread::msleep(5);
    EXPECT_TRUE(QFileInfo::exists(marca));
    EXPECT_FALSE(ExecuteComando(QStringLiteral("programa-que-nao-existe"), {}));
}
