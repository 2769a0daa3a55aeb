// The SQL server mode of the demonstration station, run as the real program: the server's window
// starts its services and its one-second pass, and a stop from outside (SIGTERM) while the window
// is shown ends the program in order, with its stop record.
#include "common/codec.h"
#include "support/espera_teste.h"
#include "support/portas_teste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString leiaLogsServidor(const QString& pasta, const QString& filtro) {
    QString texto;
    for (const QString& nome : QDir(pasta).entryList({filtro})) {
        QFile f(pasta + '/' + nome);
        if (f.open(QIODevice::ReadOnly)) texto += Codec::deWin1252(f.readAll());
    }
    return texto;
}

// A port nobody listens on, for the trigger listener of this run.
int portaLivre() {
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 7464;
}

TEST(ParadaServidor, SigtermWhileTheServerWindowIsShownEndsTheProgramInOrder) {
    QTemporaryDir estacao;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    {
        QProcess demo;
        demo.setProcessEnvironment(ambiente);
        demo.start(PDV_PROGRAMA, {"--criar-estacao-demo", estacao.path()});
        ASSERT_TRUE(demo.waitForFinished(120000));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    }
    const quint16 portaPOS = DeemPortaPOSLivre(estacao.path());
    ASSERT_NE(portaPOS, 0);
    QProcess pdv;
    pdv.setProcessEnvironment(ambiente);
    pdv.setProcessChannelMode(QProcess::MergedChannels);
    pdv.start(PDV_PROGRAMA, {estacao.path(), "/SQLSERVER", QStringLiteral("/TCP:%1").arg(portaLivre())});
    ASSERT_TRUE(pdv.waitForStarted(5000));
    const QString log = estacao.path() + "/LOG/PDV";
    // The start-up timer ran, then the first passes of the cyclic services.
    const bool passou = EspereAte(
        [&] {
            const QString servidor = leiaLogsServidor(log, "SERVIDOR *.LOG");
            return servidor.contains("Servidor iniciado") &&
                   servidor.contains("Verificando atualizações da lista de email dos clientes...");
        },
        60000);
    ASSERT_TRUE(passou) << pdv.readAll().toStdString() << leiaLogsServidor(log, "*.LOG").toStdString();
    ASSERT_EQ(pdv.state(), QProcess::Running);
    // The terminals are served on the port the station's settings give, not on the fixed 7077.
    QTcpSocket terminais;
    terminais.connectToHost(QHostAddress::LocalHost, portaPOS);
    EXPECT_TRUE(terminais.waitForConnected(10000)) << terminais.errorString().toStdString();
    terminais.abort();
    pdv.terminate();
    ASSERT_TRUE(pdv.waitForFinished(15000)) << "SIGTERM left the server running";
    EXPECT_EQ(pdv.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(pdv.exitCode(), 0);
    const QString sistema = leiaLogsServidor(log, "SYSTEM *.LOG");
    EXPECT_TRUE(sistema.contains("Inicio do sistema - modo SERVIDOR PDV (SQL)")) << sistema.toStdString();
    EXPECT_TRUE(sistema.contains("Parada solicitada pelo sistema operacional (sinal 15)")) << sistema.toStdString();
    EXPECT_TRUE(sistema.contains("Fim do sistema (parada solicitada pelo sistema operacional)")) << sistema.toStdString();
}

}  // namespace
