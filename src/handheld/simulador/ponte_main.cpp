// pdv-ponte-pos-simulada HTTP_PORT SERVER_PORT SECRET_FILE [SERVER_DATABASE]: our stand-in for the
// station's web bridge, for the demo station and by-hand checks: browsers on this machine reach the
// terminal pages at http://127.0.0.1:HTTP_PORT/veruzid.php, relayed to the PDV server on
// SERVER_PORT. With the server database, card request forms run the simulated card application,
// which approves every transaction.
#include "handheld/ponte_simulada.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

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
    if (args.size() == 5 && !ponte.conecteSessoes(args[4])) {
        std::fprintf(stderr, "banco do servidor inacessível: %s\n", qPrintable(args[4]));
        return 1;
    }
    if (!ponte.escute(quint16(args[1].toUInt()))) {
        std::fprintf(stderr, "porta HTTP %s indisponível\n", qPrintable(args[1]));
        return 1;
    }
    std::printf("%s\n", qPrintable(ponte.endereco()));
    std::fflush(stdout);
    return app.exec();
}
