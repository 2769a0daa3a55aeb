// The file-based PDV server of a station folder as a program of its own, as the machine started
// with "/SERVER" runs it; the server tests kill it (SIGKILL, at the step the second argument
// names) and start it again, and look at what the tills were told and what was stored.
#include "common/estado.h"
#include "pdvserver/arquivo/servidor_arquivo.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    EstadoMain& e = frmMain();
    e.definaPastas(QString::fromLocal8Bit(argv[1]));
    e.NomeMaquina = QStringLiteral("SERVIDOR");
    e.IdentificacaoPDV = QStringLiteral("SERVIDOR");
    e.NumeroPDV = 999;
    const std::string passoFatal = argc > 2 ? argv[2] : "";
    instalePassoServidorArquivo([passoFatal](const char* passo) {
        if (passoFatal == passo) ::kill(::getpid(), SIGKILL);
    });
    ServidorArquivoPDV servidor;
    if (!servidor.InicieServidor()) return 3;
    QObject::connect(&servidor, &ServidorArquivoPDV::desligamentoPedido, &app, &QCoreApplication::quit);
    servidor.AtendaRequisicoes();
    if (!servidor.InicieMonitoramento()) return 4;
    std::printf("pronto\n");
    std::fflush(stdout);
    // Never outlives a test that lost it.
    QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    return app.exec();
}
