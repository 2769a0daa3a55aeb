// The till: one program per station folder, given on the command line (default: here), with the
// switches that choose its mode.
#include "app/estacao_demo.h"
#include "app/programa.h"
#include "app/sinais.h"
#include "common/aplicacao.h"
#include "data/motor_estacao.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    BloqueieSinaisDoSistema();
    if (argc >= 3 && QByteArray(argv[1]) == "--criar-estacao-demo") {
        OpcoesEstacaoDemo opcoes;
        // The station a person runs has its tank gauge; the tests' stations ask for it.
        opcoes.medidor = true;
        for (int i = 3; i < argc; ++i) {
            if (QByteArray(argv[i]) == "--nfce") opcoes.nfce = true;
            else if (QByteArray(argv[i]) == "--fidelidade") opcoes.fidelidade = true;
            else if (QByteArray(argv[i]) == "--food") opcoes.food = true;
            else if (QByteArray(argv[i]) == "--cashback") opcoes.cashback = true;
            else if (QByteArray(argv[i]) == "--carteira-itau") opcoes.carteiraItau = true;
            else if (QByteArray(argv[i]) == "--cartao-distribuidora") opcoes.cartaoDistribuidora = true;
            else return 2;
        }
        QCoreApplication nucleo(argc, argv);
        const QString estacao = QString::fromLocal8Bit(argv[2]);
        // Completing a station whose till runs: the same engine mode as the till.
        QDir().mkpath(estacao);
        if (PrepareMotorCompartilhado(estacao)) UseMotorDaEstacao(estacao);
        return CrieEstacaoDemo(estacao, opcoes) ? 0 : 1;
    }
    // Without a display Qt would abort: the program runs offscreen, as on a server with no screen,
    // and says so once it knows what runs.
    const bool semTela = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                         qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (semTela) qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacaoPDV app(argc, argv);
    ConfigureAplicacao(app);
    return ExecutePDV(app.arguments().mid(1), semTela);
}
