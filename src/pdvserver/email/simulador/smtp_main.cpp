// pdv-smtp-simulado PORT FOLDER [CA_FILE]: our mail relay for the demo station and the tests, on
// the loopback, until SIGTERM. Its certificate goes to CA_FILE (FOLDER/SMTP_CA.PEM by default) for
// the server to trust; then it prints its port.
#include "common/programa_simulado.h"
#include "pdvserver/email/simulador/smtp_simulado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    TermineComQuemIniciou();
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (!ArgumentosBastam(a, 2, "pdv-smtp-simulado PORTA PASTA")) return 2;
    ServidorSMTPSimulado servidor(a[2]);
    if (servidor.certificado().isNull()) return 3;
    QFile ca(a.size() > 3 ? a[3] : QDir(a[2]).filePath(QStringLiteral("SMTP_CA.PEM")));
    if (!ca.open(QIODevice::WriteOnly) || ca.write(servidor.certificado().toPem()) <= 0) return 4;
    ca.close();
    if (!servidor.listen(QHostAddress::LocalHost, quint16(a[1].toInt()))) {
        std::fprintf(stderr, "%s\n", qPrintable(servidor.errorString()));
        return 5;
    }
    if (!EncerreLoopComSinal(app)) return 6;
    std::printf("%d\n", servidor.serverPort());
    std::fflush(stdout);
    return app.exec();
}
