// pdv-smtp-simulado PORT FOLDER [CA_FILE]: our mail relay for the demo station and the tests, on
// the loopback, until SIGTERM. Its certificate goes to CA_FILE (FOLDER/SMTP_CA.PEM by default) for
// the server to trust; then it prints its port.
#include "pdvserver/email/simulador/smtp_simulado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
int g_sinal[2] = {-1, -1};
void aoSinal(int) { [[maybe_unused]] const auto n = ::write(g_sinal[1], "x", 1); }
}  // namespace

int main(int argc, char** argv) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        std::fprintf(stderr, "uso: pdv-smtp-simulado PORTA PASTA\n");
        return 2;
    }
    ServidorSMTPSimulado servidor(a[2]);
    if (servidor.certificado().isNull()) return 3;
    QFile ca(a.size() > 3 ? a[3] : QDir(a[2]).filePath(QStringLiteral("SMTP_CA.PEM")));
    if (!ca.open(QIODevice::WriteOnly) || ca.write(servidor.certificado().toPem()) <= 0) return 4;
    ca.close();
    if (!servidor.listen(QHostAddress::LocalHost, quint16(a[1].toInt()))) {
        std::fprintf(stderr, "%s\n", qPrintable(servidor.errorString()));
        return 5;
    }
    if (::pipe(g_sinal) != 0) return 6;
    std::signal(SIGTERM, aoSinal);
    std::signal(SIGINT, aoSinal);
    QSocketNotifier notificador(g_sinal[0], QSocketNotifier::Read);
    QObject::connect(&notificador, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::printf("%d\n", servidor.serverPort());
    std::fflush(stdout);
    return app.exec();
}
