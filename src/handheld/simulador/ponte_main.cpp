// pdv-ponte-pos-simulada HTTP_PORT SERVER_PORT SECRET_FILE [SERVER_DATABASE]: our stand-in for the
// station's web bridge, for the demo station and by-hand checks: browsers on this machine reach the
// terminal pages at http://127.0.0.1:HTTP_PORT/veruzid.php, relayed to the PDV server on
// SERVER_PORT. With the server database, card request forms run the simulated card application,
// which approves every transaction.
#include "data/servidor_estacao.h"
#include "handheld/ponte_simulada.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How long the main thread has to end in order after a stop; a wait inside the database engine
// (an attach or a write that a frozen server holds up) cannot be interrupted, so after it the
// program ends at once, with the code of an ordinary stop.
constexpr auto PrazoParada = std::chrono::milliseconds(1500);

std::atomic<bool> pararPonte{false};
int g_par[2] = {-1, -1};

sigset_t SinaisDeParada() {
    sigset_t conjunto;
    sigemptyset(&conjunto);
    for (int sinal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&conjunto, sinal);
    return conjunto;
}

// Blocked in every thread (the engine's too, started later), taken by one thread of ours that
// hands them to the main loop: the engine's own handlers never see them.
bool EncerreComSinais() {
    const sigset_t conjunto = SinaisDeParada();
    if (pthread_sigmask(SIG_BLOCK, &conjunto, nullptr) != 0) return false;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_par) != 0) return false;
    std::thread([] {
        const sigset_t conjunto = SinaisDeParada();
        int sinal = 0;
        while (sigwait(&conjunto, &sinal) != 0) {}
        pararPonte = true;
        [[maybe_unused]] const ssize_t n = ::write(g_par[0], "x", 1);
        std::this_thread::sleep_for(PrazoParada);
        std::fprintf(stderr, "ponte parada durante uma espera do banco\n");
        std::fflush(stdout);
        ::_exit(0);
    }).detach();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread exists, so that every thread inherits the block.
    if (!EncerreComSinais()) {
        std::fprintf(stderr, "sinais de parada indisponíveis\n");
        return 1;
    }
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
    // The station's database (<station>/DATA/BD/) is open in its PDV server too: both go through
    // the station's database server.
    if (args.size() == 5) UseServidorDaEstacao(QDir::cleanPath(QFileInfo(args[4]).absolutePath() + QStringLiteral("/../..")));
    if (args.size() == 5 && !ponte.conecteSessoes(args[4]) && !pararPonte) {
        std::fprintf(stderr, "banco do servidor inacessível: %s\n", qPrintable(args[4]));
        return 1;
    }
    if (pararPonte) return 0;
    if (!ponte.escute(quint16(args[1].toUInt()))) {
        std::fprintf(stderr, "porta HTTP %s indisponível\n", qPrintable(args[1]));
        return 1;
    }
    auto* aviso = new QSocketNotifier(g_par[1], QSocketNotifier::Read, &app);
    QObject::connect(aviso, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    if (pararPonte) return 0;
    std::printf("%s\n", qPrintable(ponte.endereco()));
    std::fflush(stdout);
    return app.exec();
}
