#include "common/programa_simulado.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
int g_sinal[2] = {-1, -1};
// Only a write to the pipe is safe in the handler; the loop reads it.
void aoSinal(int) { [[maybe_unused]] const auto n = ::write(g_sinal[1], "x", 1); }
}  // namespace

void TermineComQuemIniciou() { prctl(PR_SET_PDEATHSIG, SIGTERM); }

bool ArgumentosBastam(const QStringList& argumentos, int minimo, const char* uso) {
    if (argumentos.size() > minimo) return true;
    std::fprintf(stderr, "uso: %s\n", uso);
    return false;
}

bool EncerreLoopComSinal(QCoreApplication& app) {
    if (g_sinal[0] < 0 && ::pipe(g_sinal) != 0) return false;
    std::signal(SIGTERM, aoSinal);
    std::signal(SIGINT, aoSinal);
    auto* notificador = new QSocketNotifier(g_sinal[0], QSocketNotifier::Read, &app);
    QObject::connect(notificador, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    return true;
}
