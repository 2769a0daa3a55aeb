// pdv-consulta-cheques-simulada FOLDER PORT: our stand-in for the outside cheque consultation
// service on 127.0.0.1:PORT, its switches in FOLDER/SERVICO.INI and its journal in
// FOLDER/JORNAL.TXT. Ends on SIGTERM, and with the till that started it.
#include "cheques/simulador/servico_consulta_simulado.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include <signal.h>

namespace {
volatile std::sig_atomic_t pararServico = 0;
void pareServico(int) { pararServico = 1; }
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "uso: pdv-consulta-cheques-simulada PASTA PORTA\n");
        return 2;
    }
    ServicoConsultaSimulado servico(args[1]);
    if (!servico.escute(quint16(args[2].toUInt()))) {
        std::fprintf(stderr, "porta %s indisponível\n", qPrintable(args[2]));
        return 1;
    }
    for (int sinal : {SIGTERM, SIGINT, SIGHUP}) std::signal(sinal, pareServico);
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &app, [&app] {
        if (pararServico) app.quit();
    });
    vigia.start(200);
    std::printf("%u\n", unsigned(servico.porta()));
    std::fflush(stdout);
    return app.exec();
}
