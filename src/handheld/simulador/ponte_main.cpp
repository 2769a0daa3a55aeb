// pdv-ponte-pos-simulada HTTP_PORT SERVER_PORT SECRET_FILE [SERVER_DATABASE]: our stand-in for the
// station's web bridge, for the demo station and by-hand checks: browsers on this machine reach the
// terminal pages at http://127.0.0.1:HTTP_PORT/veruzid.php, relayed to the PDV server on
// SERVER_PORT. With the server database, card request forms run the simulated card application,
// which approves every transaction.
#include "data/motor_estacao.h"
#include "handheld/ponte_simulada.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include <signal.h>

namespace {

volatile std::sig_atomic_t pararPonte = 0;
void parePonte(int) { pararPonte = 1; }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && args.size() != 5) {
        std::fprintf(stderr, "uso: pdv-ponte-pos-simulada PORTA_HTTP PORTA_SERVIDOR ARQUIVO_SEGREDO [BANCO_SERVIDOR]\n");
        return 2;
    }
    QFile arquivo(args[3]);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "segredo da ponte ilegível: %s\n", qPrintable(args[3]));
        return 1;
    }
    PontePOSSimulada ponte(QHostAddress::LocalHost, quint16(args[2].toUInt()), arquivo.readAll().trimmed());
    // The station's database (<station>/DATA/BD/) is open in its PDV server too: the engine of the
    // station lets both processes in.
    if (args.size() == 5) UseMotorDaEstacao(QDir::cleanPath(QFileInfo(args[4]).absolutePath() + QStringLiteral("/../..")));
    if (args.size() == 5 && !ponte.conecteSessoes(args[4])) {
        std::fprintf(stderr, "banco do servidor inacessível: %s\n", qPrintable(args[4]));
        return 1;
    }
    if (!ponte.escute(quint16(args[1].toUInt()))) {
        std::fprintf(stderr, "porta HTTP %s indisponível\n", qPrintable(args[1]));
        return 1;
    }
    // Stopped by the system: after the engine's attach, whose own handlers would only shut the
    // database down and leave the bridge answering without it.
    sigset_t conjunto;
    sigemptyset(&conjunto);
    for (int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&conjunto, sinal);
        std::signal(sinal, parePonte);
    }
    ::sigprocmask(SIG_UNBLOCK, &conjunto, nullptr);
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &app, [&app] {
        if (pararPonte) app.quit();
    });
    vigia.start(200);
    std::printf("%s\n", qPrintable(ponte.endereco()));
    std::fflush(stdout);
    return app.exec();
}
