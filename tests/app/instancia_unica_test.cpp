#include "app/instancia_unica.h"
#include "app/parametros.h"
#include "app/posses_programa.h"
#include "data/posses_estacao.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(InstanciaUnica, SecondStartOnTheSameStationBringsTheFirstForward) {
    QTemporaryDir estacao, outra;
    InstanciaUnica primeira(estacao.path());
    ASSERT_TRUE(primeira.primeira());
    QSignalSpy pedidos(&primeira, &InstanciaUnica::ativacaoPedida);

    InstanciaUnica segunda(estacao.path());
    EXPECT_FALSE(segunda.primeira());
    EXPECT_TRUE(pedidos.wait(2000));

    InstanciaUnica deOutraEstacao(outra.path());
    EXPECT_TRUE(deOutraEstacao.primeira());
}

TEST(InstanciaUnica, TheStationsServerRunsBesideItsTillButOnlyOnce) {
    QTemporaryDir estacao;
    InstanciaUnica caixa(estacao.path());
    ASSERT_TRUE(caixa.primeira());
    InstanciaUnica servidor(estacao.path(), QStringLiteral("SERVIDOR PDV (SQL)"));
    EXPECT_TRUE(servidor.primeira());
    InstanciaUnica outroServidor(estacao.path(), QStringLiteral("SERVIDOR PDV (SQL)"));
    EXPECT_FALSE(outroServidor.primeira());
}

// A till killed while it started a program leaves, for a moment, its name's socket open in that
// child: the listener is dead, the next start takes the name over instead of calling itself a
// second instance.
TEST(InstanciaUnica, ANameHeldOnlyByTheChildOfADeadTillIsTakenOver) {
    QTemporaryDir estacao;
    const QByteArray nome = "pdv-" + QCryptographicHash::hash(QDir(estacao.path()).canonicalPath().toUtf8(),
                                                                QCryptographicHash::Md5)
                                         .toHex()
                                         .left(16);
    const QByteArray caminho = QFile::encodeName(QDir::tempPath()) + '/' + nome;
    int canal[2];
    ASSERT_EQ(::pipe(canal), 0);
    const pid_t till = ::fork();
    if (till == 0) {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un endereco{};
        endereco.sun_family = AF_UNIX;
        std::strncpy(endereco.sun_path, caminho.constData(), sizeof endereco.sun_path - 1);
        ::unlink(caminho.constData());
        if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 || ::listen(s, 5) != 0) ::_exit(1);
        const pid_t filho = ::fork();
        if (filho == 0) {
            ::sleep(30);
            ::_exit(0);
        }
        (void)!::write(canal[1], &filho, sizeof filho);
        ::_exit(0);
    }
    ::close(canal[1]);
    pid_t filho = 0;
    ASSERT_EQ(::read(canal[0], &filho, sizeof filho), ssize_t(sizeof filho));
    ::close(canal[0]);
    int estado = 0;
    ::waitpid(till, &estado, 0);
    ASSERT_EQ(WEXITSTATUS(estado), 0);

    InstanciaUnica nova(estacao.path());
    EXPECT_TRUE(nova.primeira());
    ::kill(filho, SIGKILL);
}

// A server started twice on its machine says which server runs there, with its process and
// folder, and asks nothing of it; a till's second start brings the running one forward.
TEST(InstanciaUnica, ASecondServerStartSaysWhichServerRunsAndWhere) {
    QTemporaryDir estacao;
    const ParametrosInicio sql = LeiaParametros({"/SQLSERVER"});
    InstanciaUnica servidor(estacao.path(), PapelInstancia(sql));
    ASSERT_TRUE(servidor.primeira(!PapelDeServidor(sql)));
    QSignalSpy pedidos(&servidor, &InstanciaUnica::ativacaoPedida);

    InstanciaUnica outroServidor(estacao.path(), PapelInstancia(sql));
    ASSERT_FALSE(outroServidor.primeira(!PapelDeServidor(sql)));
    EXPECT_EQ(outroServidor.processoDaOutra(), qint64(::getpid()));
    const QString texto = TextoInstanciaEmExecucao(sql, outroServidor.processoDaOutra(), estacao.path());
    EXPECT_TRUE(texto.contains("SERVIDOR PDV (SQL) is already running for this station on this machine")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("process %1").arg(::getpid()))) << texto.toStdString();
    EXPECT_TRUE(texto.contains("folder " + QDir(estacao.path()).absolutePath())) << texto.toStdString();
    EXPECT_FALSE(texto.contains("brought forward"));

    // A till's second start, after it: only this one asks to be brought forward.
    InstanciaUnica comoCaixa(estacao.path(), PapelInstancia(sql));
    ASSERT_FALSE(comoCaixa.primeira(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.pedidosRecebidos() == 2; }, 5000));
    EXPECT_EQ(pedidos.count(), 1);

    const ParametrosInicio caixa = LeiaParametros({});
    EXPECT_FALSE(PapelDeServidor(caixa));
    EXPECT_TRUE(TextoInstanciaEmExecucao(caixa, 42, estacao.path()).contains("till is already running (process 42); it was brought forward"));
}

// What each mode claims on its station: a till of any selling mode its terminal number, both
// server modes the one PDV server, the print server the one print server (a second would print
// every ticket again); the stand-alone till, the production screens and the one-shot modes
// nothing.
TEST(PossesDaPartida, EachModeClaimsWhatTheStationHasOneOf) {
    const struct {
        QStringList switches;
        QString chave;
    } casos[] = {
        {{}, "PDV 3"},
        {{"/CONSULTA"}, "PDV 3"},
        {{"/NFCE:SATDEMO"}, "PDV 3"},
        {{"/PV"}, "PDV 3"},
        {{"/SERVER"}, "SERVIDOR PDV"},
        {{"/SQLSERVER"}, "SERVIDOR PDV"},
        {{"/SERVERIMP"}, "SERVIDOR IMPRESSAO"},
        {{"/STANDALONE"}, ""},
        {{"/PROD"}, ""},
        {{"/CONFIG"}, ""},
        {{"/MIX"}, ""},
        {{"/CONSUMOCOMANDA"}, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ChavePossePartida(LeiaParametros(c.switches), 3), c.chave) << c.switches.join(' ').toStdString();
    OcupantePosse o;
    o.maquina = QStringLiteral("COZINHA");
    o.processo = 77;
    o.papel = QStringLiteral("SERVIDOR DE IMPRESSÃO");
    const QString texto = MensagemPosseOcupada(ChavePosseServidorImpressao(), o);
    EXPECT_TRUE(texto.contains("O servidor de impressão desta estação já está em execução: SERVIDOR DE IMPRESSÃO na "
                               "máquina COZINHA (processo 77)"))
        << texto.toStdString();
}
