// A stop of the program from outside (SIGTERM, as a service manager or a shutdown sends it) ends
// the till in order whatever it shows: a message box of the start-up, a question asked from inside
// the main loop. Child processes, stopped by a real signal.
#include "common/codec.h"
#include "support/espera_teste.h"
#include "support/impressao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString leia(const QString& pasta, const QString& filtro) {
    QString texto;
    for (const QString& nome : QDir(pasta).entryList({filtro})) {
        QFile f(pasta + '/' + nome);
        if (f.open(QIODevice::ReadOnly)) texto += Codec::deWin1252(f.readAll());
    }
    return texto;
}

QProcessEnvironment ambiente() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

}  // namespace

// Started with no display at all (no DISPLAY, no Wayland, no platform chosen), as the README's
// server lines run it: the till takes the offscreen platform by itself and its start runs.
// The notices name what runs: the till, or the PDV server (by its switch or by the station's
// parameters file).
TEST(Sinais, WithoutADisplayTheTillRunsOffscreen) {
    const struct {
        const char* nome;
        QStringList switches;
        const char* parametros;  // PARAMETROS.PDV (nullptr: none)
        const char* programa;
    } casos[] = {
        {"the till", {}, nullptr, "the till"},
        {"the server by its switch", {"/SQLSERVER"}, nullptr, "the PDV server"},
        {"the server by the station's file", {}, "/SERVER\r\n", "the PDV server"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir estacao;
        QFile marca(estacao.path() + "/TERMINATE.PDV");
        ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
        marca.close();
        if (c.parametros) {
            QFile p(estacao.path() + "/PARAMETROS.PDV");
            ASSERT_TRUE(p.open(QIODevice::WriteOnly));
            p.write(c.parametros);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* nome : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(nome);
        QProcess pdv;
        pdv.setProcessEnvironment(env);
        pdv.setProcessChannelMode(QProcess::MergedChannels);
        pdv.start(PDV_PROGRAMA, QStringList{estacao.path()} + c.switches);
        ASSERT_TRUE(pdv.waitForStarted(5000));
        ASSERT_TRUE(pdv.waitForFinished(60000)) << "the program did not end at its marker";
        const QString saida = QString::fromLocal8Bit(pdv.readAll());
        EXPECT_EQ(pdv.exitStatus(), QProcess::NormalExit) << saida.toStdString();
        EXPECT_EQ(pdv.exitCode(), 0) << saida.toStdString();
        EXPECT_TRUE(saida.contains(QStringLiteral("No display found: %1 runs offscreen").arg(QString::fromLatin1(c.programa))))
            << saida.toStdString();
        // The terminal says why nothing opened.
        EXPECT_TRUE(saida.contains(
            QStringLiteral("TERMINATE.PDV found: %1 does not start until it is removed").arg(QString::fromLatin1(c.programa))))
            << saida.toStdString();
        EXPECT_TRUE(leia(estacao.path() + "/LOG/PDV", "SYSTEM *.LOG").contains("TERMINATE.PDV"));
    }
}

// An empty station folder: the start-up stops at its message about the missing database. SIGTERM
// answers the box, the start-up unwinds, the stop record is written and the till ends with 0.
TEST(Sinais, SigtermAtAStartUpMessageEndsTheTillInOrder) {
    QTemporaryDir estacao;
    QProcess pdv;
    QProcessEnvironment env = ambiente();
    env.insert("QT_LOGGING_RULES", "pdv.operador.debug=true");  // the till tells each box it puts up
    pdv.setProcessEnvironment(env);
    pdv.setProcessChannelMode(QProcess::MergedChannels);
    pdv.start(PDV_PROGRAMA, {estacao.path()});
    ASSERT_TRUE(pdv.waitForStarted(5000));
    const QString log = estacao.path() + "/LOG/PDV";
    ASSERT_TRUE(EspereAte([&] { return leia(log, "BD *.LOG").contains("FALHA AO CONECTAR"); }, 20000))
        << pdv.readAll().toStdString();
    QByteArray saida;
    ASSERT_TRUE(EspereAte(
        [&] {
            saida += pdv.readAll();
            return saida.contains("pdv.operador: box:");
        },
        20000))
        << saida.toStdString();
    ASSERT_EQ(pdv.state(), QProcess::Running);
    pdv.terminate();
    ASSERT_TRUE(pdv.waitForFinished(15000)) << "SIGTERM left the till running";
    EXPECT_EQ(pdv.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(pdv.exitCode(), 0);
    const QString sistema = leia(log, "SYSTEM *.LOG");
    EXPECT_TRUE(sistema.contains("Parada solicitada pelo sistema operacional (sinal 15)")) << sistema.toStdString();
    EXPECT_TRUE(sistema.contains("Fim do sistema (parada solicitada pelo sistema operacional)")) << sistema.toStdString();
}

// A question asked from inside the main loop (a nested modal loop): SIGTERM answers it with 2,
// a later box answers 2 without showing, and the main loop ends with 0.
TEST(Sinais, SigtermAtAnOperatorQuestionAnswersTwoAndEnds) {
    QTemporaryDir estacao;
    QProcess filho;
    filho.setProcessEnvironment(ambiente());
    filho.start(PDV_PERGUNTA, {estacao.path()});
    ASSERT_TRUE(filho.waitForStarted(5000));
    QByteArray saida;
    ASSERT_TRUE(EspereAte([&] {
        filho.waitForReadyRead(20);
        saida += filho.readAllStandardOutput();
        return saida.contains("PERGUNTA");
    }, 20000)) << filho.readAllStandardError().toStdString();
    filho.terminate();
    ASSERT_TRUE(filho.waitForFinished(15000)) << "SIGTERM left the question open";
    saida += filho.readAllStandardOutput();
    EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(filho.exitCode(), 0);
    EXPECT_EQ(QString::fromLatin1(saida).split('\n', Qt::SkipEmptyParts),
              QStringList({"PERGUNTA", "RESPOSTA 2", "DEPOIS 2", "FIM 0"}));
    EXPECT_TRUE(leia(estacao.path() + "/LOG/PDV", "SYSTEM *.LOG").contains("(sinal 15)"));
}

// A stop the program requested itself, still unwinding, does not make it deaf: SIGTERM ends it.
TEST(Sinais, SigtermEndsAProgramThatAlreadyRequestedItsStop) {
    QTemporaryDir estacao;
    QProcess filho;
    filho.setProcessEnvironment(ambiente());
    filho.start(PDV_PERGUNTA, {estacao.path(), "parada"});
    ASSERT_TRUE(filho.waitForStarted(5000));
    QByteArray saida;
    ASSERT_TRUE(EspereAte([&] {
        filho.waitForReadyRead(20);
        saida += filho.readAllStandardOutput();
        return saida.contains("PARADA");
    }, 20000)) << filho.readAllStandardError().toStdString();
    filho.terminate();
    ASSERT_TRUE(filho.waitForFinished(15000)) << "SIGTERM left the till running";
    saida += filho.readAllStandardOutput();
    EXPECT_EQ(filho.exitCode(), 0);
    EXPECT_EQ(QString::fromLatin1(saida).split('\n', Qt::SkipEmptyParts), QStringList({"PARADA", "FIM 0"}));
}
