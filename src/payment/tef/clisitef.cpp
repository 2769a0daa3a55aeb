#include "payment/tef/clisitef.h"

#include "payment/tef/sitef_simulado.h"

namespace {

BibliotecaCliSiTef* g_instalada = nullptr;

}  // namespace

BibliotecaCliSiTef& cliSiTef() {
    static CliSiTefSimulada simulada;
    return g_instalada ? *g_instalada : simulada;
}

void instaleCliSiTef(BibliotecaCliSiTef* biblioteca) { g_instalada = biblioteca; }
