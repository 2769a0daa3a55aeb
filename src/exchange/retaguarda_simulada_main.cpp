// The simulated back office: pdv-retaguarda-simulada STATION_FOLDER EXPORT_FOLDER writes into the
// export folder the station's master data with a new product, customer and employee, as the back
// office exports them for the station's data update; with --posicao after the folders, the stock
// position (POSICAO.PEMU and its manifest ATUALIZA.POS) instead; with --opcoes FILE KEY=VALUE...
// the option file FILE holding those lines, in the form the back office writes it; with
// --cadastros the master-data export with its manifest ATUALIZA.CAD, as a till's share folder
// receives it for the update it takes between two sales; with --editor [FILE] the master-data
// export with every file saved again by a Windows editor (a byte-order mark before its first line),
// FILE re-encoded in UTF-8 too.
#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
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
    const QString exportacao = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/');
    // --posicao: the stock position with its manifest, for the tills' unattended stock update.
    if (argc > 3 && QByteArray(argv[3]) == "--posicao") return GereExportacaoPosicaoDemo(exportacao, QString()) ? 0 : 1;
    if (argc > 3 && QByteArray(argv[3]) == "--cadastros") return GereExportacaoCadastrosDemo(exportacao, QString()) ? 0 : 1;
    if (argc > 3 && QByteArray(argv[3]) == "--editor")
        return GereExportacaoDemo(exportacao, QString()) &&
                       SimuleEditorWindows(exportacao, argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString())
                   ? 0
                   : 1;
    if (argc > 4 && QByteArray(argv[3]) == "--opcoes") {
        QStringList linhas;
        for (int i = 5; i < argc; ++i) linhas << QString::fromLocal8Bit(argv[i]);
        const QString nome = QString::fromLocal8Bit(argv[4]);
        QDir().mkpath(exportacao);
        return GraveArquivoOpcoes(nome, caminho(exportacao, nome), linhas) ? 0 : 1;
    }
    return GereExportacaoDemo(exportacao, QString()) ? 0 : 1;
}
