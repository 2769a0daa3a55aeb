#include "app/sinais.h"

#include "common/estado.h"
#include "common/parada.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

int g_par[2] = {-1, -1};

sigset_t sinaisDeParada() {
    sigset_t conjunto;
    sigemptyset(&conjunto);
    for (int sinal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&conjunto, sinal);
    return conjunto;
}

}  // namespace

void BloqueieSinaisDoSistema() {
    const sigset_t conjunto = sinaisDeParada();
    pthread_sigmask(SIG_BLOCK, &conjunto, nullptr);
}

void EncerreComSinaisDoSistema(QObject* contexto) {
    if (g_par[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_par) != 0) return;
    auto* aviso = new QSocketNotifier(g_par[1], QSocketNotifier::Read, contexto);
    QObject::connect(aviso, &QSocketNotifier::activated, contexto, [contexto] {
        char c = 0;
        if (::read(g_par[1], &c, 1) != 1) return;
        // A stop the program asked for itself may still be unwinding: the signal ends the loop
        // all the same.
        if (!ParadaSolicitada()) {
            if (!frmMain().PastaLog.isEmpty())
                frmMain().SystemLog(QStringLiteral("Parada solicitada pelo sistema operacional (sinal %1)").arg(int(c)));
            // Every dialog answers 2 and the nested waits unwind; then the main loop ends, whichever
            // loop runs by then. A start-up that is still running sees the request itself.
            SoliciteParada();
        }
        QMetaObject::invokeMethod(contexto, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    std::thread([] {
        const sigset_t conjunto = sinaisDeParada();
        for (;;) {
            int sinal = 0;
            if (sigwait(&conjunto, &sinal) != 0) continue;
            const char c = char(sinal);
            [[maybe_unused]] const ssize_t n = ::write(g_par[0], &c, 1);
        }
    }).detach();
}
