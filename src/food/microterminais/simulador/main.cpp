// pdv-microterminais PORT FOLDER [TERMINALS]: our simulated order-pad microterminals, a panel with
// each terminal's display and keypad, serving the PDV server's stand-in driver library on the
// loopback until SIGTERM. Prints its port once it listens. QT_QPA_PLATFORM=offscreen runs it
// without a screen.
#include "common/programa_simulado.h"
#include "food/microterminais/simulador/painel_microterminais.h"
#include "food/microterminais/simulador/servidor_barramento.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    TermineComQuemIniciou();
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (!ArgumentosBastam(a, 2, "pdv-microterminais PORTA PASTA [TERMINAIS]")) return 2;
    const int terminais = a.size() > 3 ? qBound(1, a[3].toInt(), 32) : 2;
    auto barramento = std::make_shared<MicroterminaisSimulados>(terminais);
    ServidorBarramento servidor(barramento, a[2]);
    if (!servidor.escute(quint16(a[1].toInt()))) {
        std::fprintf(stderr, "%s\n", qPrintable(servidor.erro()));
        return 5;
    }
    if (!EncerreLoopComSinal(app)) return 6;
    PainelMicroterminais painel(barramento);
    painel.resize(terminais > 2 ? 1200 : 760, 560);
    painel.show();
    std::printf("%d\n", servidor.porta());
    std::fflush(stdout);
    return app.exec();
}
