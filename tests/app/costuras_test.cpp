// The real program on the demo station, in each mode a station runs: its start-up leaves no hook
// of a built feature empty. An electronic-document till asks the station's PDV server at start
// whether it answers, so its run has the server running beside it.
#include "common/codec.h"
#include "support/estacao_temporaria.h"
#include "support/portas_teste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>

#include <ostream>

#include <gtest/gtest.h>

namespace {

QProcessEnvironment ambientePrograma() {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.remove(QStringLiteral("FIREBIRD"));
    return ambiente;
}

QString execute(const QStringList& argumentos, int& saida, int limite = 180000) {
    QProcess p;
    p.setProcessEnvironment(ambientePrograma());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(PDV_PROGRAMA), argumentos);
    if (!p.waitForFinished(limite)) {
        p.kill();
        p.waitForFinished();
        saida = -1;
    } else {
        saida = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    return QString::fromUtf8(p.readAll());
}

struct Modo {
    const char* nome;
    bool nfce;
    QStringList switches;
    QStringList servidor;  // the PDV server started first for this mode (empty: none)
};

QString leiaLogsServidor(const QString& pasta) {
    QString texto;
    for (const QString& nome : QDir(pasta).entryList({QStringLiteral("SERVIDOR *.LOG")})) {
        QFile f(pasta + '/' + nome);
        if (f.open(QIODevice::ReadOnly)) texto += Codec::deWin1252(f.readAll());
    }
    return texto;
}

int portaLivre() {
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 7466;
}

// The station's PDV server, ended with SIGTERM (and killed if it does not end) on every way out.
class ServidorDaEstacao {
public:
    ~ServidorDaEstacao() {
        if (p_.state() == QProcess::NotRunning) return;
        p_.terminate();
        if (!p_.waitForFinished(60000)) {
            p_.kill();
            p_.waitForFinished(5000);
        }
    }
    // True once its start-up logged that it serves.
    bool inicie(const QString& estacao, const QStringList& switches) {
        if (DeemPortaPOSLivre(estacao) == 0) return false;
        p_.setProcessEnvironment(ambientePrograma());
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.start(QStringLiteral(PDV_PROGRAMA),
                 QStringList{estacao} + switches + QStringList{QStringLiteral("/TCP:%1").arg(portaLivre())});
        if (!p_.waitForStarted(5000)) return false;
        const QString log = QDir(estacao).filePath(QStringLiteral("LOG/PDV"));
        QElapsedTimer decorrido;
        decorrido.start();
        while (!leiaLogsServidor(log).contains(QStringLiteral("Servidor iniciado"))) {
            // An outer limit far above a busy machine's slowest start: the loop ends at the log line.
            if (p_.state() == QProcess::NotRunning || decorrido.elapsed() > 240000) return false;
            p_.waitForReadyRead(200);
        }
        return true;
    }
    // SIGTERM and its orderly end.
    bool termine() {
        p_.terminate();
        return p_.waitForFinished(60000) && p_.exitStatus() == QProcess::NormalExit && p_.exitCode() == 0;
    }
    QString saida() { return QString::fromUtf8(p_.readAll()); }

private:
    QProcess p_;
};

void PrintTo(const Modo& m, std::ostream* os) { *os << m.nome; }

class CosturasTest : public ::testing::TestWithParam<Modo> {};

TEST_P(CosturasTest, TheStartUpLeavesNoHookOfABuiltFeatureEmpty) {
    const Modo& modo = GetParam();
    EstacaoTemporaria estacao;
    int saida = 0;
    QStringList criacao{QStringLiteral("--criar-estacao-demo"), estacao.pasta()};
    if (modo.nfce) criacao << QStringLiteral("--nfce");
    const QString criada = execute(criacao, saida);
    ASSERT_EQ(saida, 0) << criada.toStdString();
    ServidorDaEstacao servidor;
    if (!modo.servidor.isEmpty())
        ASSERT_TRUE(servidor.inicie(estacao.pasta(), modo.servidor))
            << servidor.saida().toStdString() << leiaLogsServidor(estacao.pasta() + "LOG/PDV").toStdString();
    const QString texto = execute(QStringList{estacao.pasta()} + modo.switches + QStringList{QStringLiteral("--verifique-costuras")}, saida);
    EXPECT_EQ(saida, 0) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("VAZIA:"))) << texto.toStdString();
    if (!modo.servidor.isEmpty()) EXPECT_TRUE(servidor.termine()) << servidor.saida().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Modos, CosturasTest,
    ::testing::Values(Modo{"Caixa", false, {}},
                      Modo{"NFCe", true, {QStringLiteral("/NFCE:SATDEMO")},
                           {QStringLiteral("/SQLSERVER"), QStringLiteral("/NFCE:SATDEMO"), QStringLiteral("/IP")}},
                      Modo{"SAT", false, {QStringLiteral("/SAT:SATDEMO")},
                           {QStringLiteral("/SQLSERVER"), QStringLiteral("/SAT:SATDEMO"), QStringLiteral("/IP")}},
                      Modo{"ServidorSQL", true, {QStringLiteral("/SQLSERVER"), QStringLiteral("/NFCE:SATDEMO"), QStringLiteral("/IP")}},
                      Modo{"Servidor", false, {QStringLiteral("/SERVER")}}),
    [](const ::testing::TestParamInfo<Modo>& i) { return std::string(i.param.nome); });

}  // namespace
