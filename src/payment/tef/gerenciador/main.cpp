// pdv-tef-discado: the simulated dial-up TEF manager.
//
//   pdv-tef-discado --pasta FOLDER --req REQ --resp RESP [--req REQ --resp RESP ...]
//
// FOLDER keeps the manager's transactions, journal, script and fault switches; each REQ/RESP
// pair is a request and a reply folder it serves. Ends in order on SIGTERM, SIGINT or SIGHUP.
#include "payment/tef/gerenciador/gerenciador_simulado.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString pasta, req;
    QList<QPair<QString, QString>> pares;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--pasta") pasta = args[i + 1];
        else if (args[i] == "--req") req = args[i + 1];
        else if (args[i] == "--resp" && !req.isEmpty()) pares << qMakePair(req, args[i + 1]);
    }
    if (pasta.isEmpty() || pares.isEmpty()) {
        std::fprintf(stderr, "usage: pdv-tef-discado --pasta FOLDER --req REQ --resp RESP [--req REQ --resp RESP ...]\n");
        return 2;
    }
    GerenciadorSimulado gerenciador(pasta, pares);
    return gerenciador.execute();
}
