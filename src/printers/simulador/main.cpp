// pdv-ecf: the simulated fiscal printer (or, with --termica, the simulated receipt printer;
// with --balanca, the simulated checkout scale; with --leitora-cheques, the simulated CMC-7
// cheque reader; with --cheques, the simulated cheque printer) on a pseudo-terminal.
//
//   pdv-ecf [--termica|--balanca|--leitora-cheques|--cheques] --pasta FOLDER --porta LINK
//
// FOLDER keeps the printer's state, journal and fault switches; LINK is the path that becomes
// the printer's serial port. Ends in order on SIGTERM, SIGINT or SIGHUP.
#include "printers/simulador/servidor_pty.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString pasta, porta;
    TipoImpressoraSimulada tipo = TipoImpressoraSimulada::Fiscal;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--termica") tipo = TipoImpressoraSimulada::Termica;
        else if (args[i] == "--balanca") tipo = TipoImpressoraSimulada::Balanca;
        else if (args[i] == "--leitora-cheques") tipo = TipoImpressoraSimulada::LeitoraCheques;
        else if (args[i] == "--cheques") tipo = TipoImpressoraSimulada::Cheques;
        else if (args[i] == "--pasta" && i + 1 < args.size()) pasta = args[++i];
        else if (args[i] == "--porta" && i + 1 < args.size()) porta = args[++i];
    }
    if (pasta.isEmpty() || porta.isEmpty()) {
        std::fprintf(stderr, "usage: pdv-ecf [--termica|--balanca|--leitora-cheques|--cheques] --pasta FOLDER --porta LINK\n");
        return 2;
    }
    ServidorPty servidor(tipo, pasta, porta);
    QString erro;
    if (!servidor.inicie(erro)) {
        std::fprintf(stderr, "pdv-ecf: %s\n", erro.toLocal8Bit().constData());
        return 3;
    }
    return servidor.execute();
}
