// pdv-servidor-banco STATION: the supervisor of the station's database server, started by the
// first process of the station that needs it (data/servidor_estacao.h), with the readiness pipe
// on descriptor 3.
#include "data/servidor_estacao.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pdv-servidor-banco STATION\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    return ExecuteSupervisorServidorBanco(QString::fromLocal8Bit(argv[1]), 3);
}
