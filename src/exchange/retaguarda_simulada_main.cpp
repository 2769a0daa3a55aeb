// The simulated back office: pdv-retaguarda-simulada STATION_FOLDER EXPORT_FOLDER writes into the
// export folder the station's master data with a new product, customer and employee, as the back
// office exports them for the station's data update.
#include "common/estado.h"
#include "exchange/retaguarda_simulada.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: pdv-retaguarda-simulada PASTA_ESTACAO PASTA_EXPORTACAO\n");
        return 2;
    }
    frmMain().definaPastas(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    return GereExportacaoDemo(QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/'), QString()) ? 0 : 1;
}
