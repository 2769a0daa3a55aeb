// The print-server mode of the built program: on the demo station it opens its presence listener
// on the configured print port, greets a till with its identification and ends in order.
#include "common/arquivos_opcoes.h"
#include "common/codec.h"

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

QProcessEnvironment ambienteServidorImpressao() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

QByteArray saudacaoServidorImpressao(int porta) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(porta));
    if (!s.waitForConnected(500) || !s.waitForReadyRead(2000)) return {};
    return s.readAll();
}

}  // namespace

TEST(ModoServidorImpressao, PresencaRespondeNaPortaConfigurada) {
    QTemporaryDir estacao;
    ASSERT_EQ(QProcess::execute(PDV_PROGRAMA, {"--criar-estacao-demo", estacao.path()}), 0);
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
    const int porta = livre.serverPort();
    livre.close();
    // The pre-sale options in the back office's form.
    ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169041.PEMU"), estacao.path() + "/DATA/WC6169041.PEMU",
                                   {QStringLiteral("T"), QStringLiteral("FOOD.PORTAIP_SERVERIMP=") + QString::number(porta)}));

    QProcess pdv;
    pdv.setProcessEnvironment(ambienteServidorImpressao());
    pdv.setProcessChannelMode(QProcess::MergedChannels);
    pdv.start(PDV_PROGRAMA, {estacao.path(), "/SERVERIMP"});
    ASSERT_TRUE(pdv.waitForStarted(5000));
    QByteArray saudacao;
    QElapsedTimer t;
    t.start();
    while (saudacao.isEmpty() && t.elapsed() < 60000 && pdv.state() == QProcess::Running) {
        QTest::qWait(200);
        saudacao = saudacaoServidorImpressao(porta);
    }
    EXPECT_EQ(saudacao, "PEMUPDV_SERVERIMP") << pdv.readAll().toStdString();
    pdv.terminate();
    ASSERT_TRUE(pdv.waitForFinished(15000)) << "SIGTERM left the print server running";
    EXPECT_EQ(pdv.exitCode(), 0);
}
