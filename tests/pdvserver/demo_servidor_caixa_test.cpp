// The demonstration station with its PDV server and an electronic-document till running side by
// side as real programs on one machine: both open the station's server database at once, the till
// writes its alive row and its RUTHERE is answered by the server, and a stop from outside ends
// both in order.
#include "common/codec.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/motor_estacao.h"
#include "data/transacao.h"
#include "support/espera_teste.h"
#include "support/portas_teste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString leiaLogsDemoServidor(const QString& pasta, const QString& filtro) {
    QString texto;
    for (const QString& nome : QDir(pasta).entryList({filtro})) {
        QFile f(pasta + '/' + nome);
        if (f.open(QIODevice::ReadOnly)) texto += Codec::deWin1252(f.readAll());
    }
    return texto;
}

int portaLivreDemoServidor() {
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 7465;
}

// A child that is killed on every way out of the test.
struct ProgramaFilho {
    QProcess processo;
    ~ProgramaFilho() {
        if (processo.state() == QProcess::NotRunning) return;
        processo.kill();
        processo.waitForFinished(5000);
    }
};

// The till's rows in the server database, read while both programs hold it.
struct LinhasDoCaixa {
    int vivas = 0;            // CLIENT_SERVER_ACT rows
    QString respostaRuthere;  // RESULT of an answered RUTHERE, empty while none
};

LinhasDoCaixa leiaLinhasDoCaixa(const QString& banco) {
    LinhasDoCaixa linhas;
    Conexao conexao;
    conexao.BancoDados = banco;
    if (!conexao.conecte()) return linhas;
    {
        Consulta q(&conexao);
        q.definaSQL("select count(*) as N from CLIENT_SERVER_ACT");
        if (q.abra() && !q.eof()) linhas.vivas = q.campo("N").inteiro();
        q.feche();
        q.definaSQL("select RESULT from CLIENT_SERVER_CMD where CMD='RUTHERE' and DONE<>0");
        if (q.abra() && !q.eof()) linhas.respostaRuthere = q.campo("RESULT").texto().trimmed();
        q.feche();
        conexao.transacaoPadrao().confirme();
    }
    conexao.desconecte();
    return linhas;
}

TEST(DemoServidorCaixa, TheDemoTillReachesTheServerRunningBesideItOnTheStation) {
    QTemporaryDir estacao;
    ASSERT_TRUE(estacao.isValid());
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    ambiente.remove("FIREBIRD");  // each program takes the station's own engine
    {
        ProgramaFilho demo;
        demo.processo.setProcessEnvironment(ambiente);
        demo.processo.start(PDV_PROGRAMA, {"--criar-estacao-demo", estacao.path()});
        ASSERT_TRUE(demo.processo.waitForFinished(120000));
        ASSERT_EQ(demo.processo.exitCode(), 0) << demo.processo.readAllStandardError().toStdString();
    }
    ASSERT_TRUE(QFile::exists(PastaMotorEstacao(estacao.path()) + "/firebird.conf"));

    ASSERT_NE(DeemPortaPOSLivre(estacao.path()), 0);
    ProgramaFilho servidor;
    servidor.processo.setProcessEnvironment(ambiente);
    servidor.processo.setProcessChannelMode(QProcess::MergedChannels);
    servidor.processo.start(PDV_PROGRAMA,
                            {estacao.path(), "/SQLSERVER", QStringLiteral("/TCP:%1").arg(portaLivreDemoServidor())});
    ASSERT_TRUE(servidor.processo.waitForStarted(5000));
    const QString log = estacao.path() + "/LOG/PDV";
    ASSERT_TRUE(EspereAte([&] { return leiaLogsDemoServidor(log, "SERVIDOR *.LOG").contains("Servidor iniciado"); },
                                   60000))
        << servidor.processo.readAll().toStdString() << leiaLogsDemoServidor(log, "*.LOG").toStdString();

    // The till of the station, beside its server: an electronic-document till, which asks the
    // server at start whether it answers.
    ProgramaFilho caixa;
    caixa.processo.setProcessEnvironment(ambiente);
    caixa.processo.setProcessChannelMode(QProcess::MergedChannels);
    caixa.processo.start(PDV_PROGRAMA, {estacao.path(), "/NFCE:SERVIDOR"});
    ASSERT_TRUE(caixa.processo.waitForStarted(5000));

    // This process reads the database in the same engine mode as the two programs.
    qputenv("FIREBIRD", QFile::encodeName(PastaMotorEstacao(estacao.path())));
    const QString banco = estacao.path() + "/DATA/BD/PEMUPDV_SERVER.FDB";
    LinhasDoCaixa linhas;
    const bool alcancou = EspereAte(
        [&] {
            linhas = leiaLinhasDoCaixa(banco);
            return linhas.vivas > 0 && !linhas.respostaRuthere.isEmpty();
        },
        60000);
    qunsetenv("FIREBIRD");
    EXPECT_TRUE(alcancou) << "alive rows " << linhas.vivas << ", RUTHERE answer '"
                          << linhas.respostaRuthere.toStdString() << "'\n"
                          << caixa.processo.readAll().toStdString() << leiaLogsDemoServidor(log, "*.LOG").toStdString();
    // The server answers with its name; a till it does not know gets an error.
    EXPECT_FALSE(linhas.respostaRuthere.startsWith("ERRO")) << linhas.respostaRuthere.toStdString();
    EXPECT_EQ(servidor.processo.state(), QProcess::Running);
    EXPECT_EQ(caixa.processo.state(), QProcess::Running) << caixa.processo.readAll().toStdString();

    // The till stops first, then its server; each ends in order with its stop record.
    caixa.processo.terminate();
    ASSERT_TRUE(caixa.processo.waitForFinished(15000)) << "SIGTERM left the till running";
    EXPECT_EQ(caixa.processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(caixa.processo.exitCode(), 0);
    servidor.processo.terminate();
    ASSERT_TRUE(servidor.processo.waitForFinished(15000)) << "SIGTERM left the server running";
    EXPECT_EQ(servidor.processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(servidor.processo.exitCode(), 0);
    const QString sistema = leiaLogsDemoServidor(log, "SYSTEM *.LOG");
    EXPECT_TRUE(sistema.contains("Inicio do sistema - modo SERVIDOR PDV (SQL)")) << sistema.toStdString();
    EXPECT_EQ(sistema.count("Fim do sistema (parada solicitada pelo sistema operacional)"), 2) << sistema.toStdString();
}

}  // namespace
