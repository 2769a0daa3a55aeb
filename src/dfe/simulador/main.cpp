// pdv-sefaz-simulada: the simulated tax authority of the electronic documents, a program of its own
// as the real authority is a peer far away. Tests and the demonstration station start it:
//
//   pdv-sefaz-simulada --estado PASTA --certificados PASTA --esquemas PASTA [--porta N]
//
// --estado: the state folder (script, documents, journal; see sefaz_simulada.h); --certificados:
// the folder of ac.pem, sefaz.pem and sefaz.key (scripts/certificados-dfe-teste); --esquemas: the
// official schemas (data/xsd/nfe-4.00); --porta: 0 or absent takes a free port, written to
// PASTA/PORTA. Ends in order on SIGTERM or SIGINT. Exit: 0 after a stop, 2 for a usage error or a
// listener that cannot start.
#include "dfe/simulador/sefaz_simulada.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>

#include <sys/socket.h>
#include <unistd.h>

namespace {

int sinalSefaz[2] = {-1, -1};

void aoSinalSefaz(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(sinalSefaz[1], &c, 1);
}

int usoSefaz() {
    std::fprintf(stderr, "usage: pdv-sefaz-simulada --estado PASTA --certificados PASTA --esquemas PASTA "
                         "[--porta N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString estado, certificados, esquemas;
    int porta = 0;
    QStringList args = app.arguments().mid(1);
    while (args.size() >= 2) {
        const QString a = args.takeFirst(), v = args.takeFirst();
        if (a == QLatin1String("--estado")) estado = v;
        else if (a == QLatin1String("--certificados")) certificados = v;
        else if (a == QLatin1String("--esquemas")) esquemas = v;
        else if (a == QLatin1String("--porta")) porta = v.toInt();
        else return usoSefaz();
    }
    if (!args.isEmpty() || estado.isEmpty() || certificados.isEmpty() || esquemas.isEmpty() || porta < 0 ||
        porta > 65535)
        return usoSefaz();

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sinalSefaz) != 0) return 2;
    QSocketNotifier aviso(sinalSefaz[0], QSocketNotifier::Read);
    QObject::connect(&aviso, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    struct sigaction sa = {};
    sa.sa_handler = aoSinalSefaz;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    SefazSimulada sefaz(estado, certificados, esquemas);
    QString erro;
    if (!sefaz.inicie(quint16(porta), erro)) {
        std::fprintf(stderr, "pdv-sefaz-simulada: %s\n", qPrintable(erro));
        return 2;
    }
    std::printf("%u\n", unsigned(sefaz.porta()));
    std::fflush(stdout);
    const int r = app.exec();
    sefaz.pare();
    return r;
}
