#pragma once
// What the PDV server's window keeps and its listeners, command run and spooler share: the
// schedule of the on-line queue and the services' next-run times (program timestamps; 0 is at
// once). Read and written on the main thread only.
#include "common/valor.h"

struct EstadoServidor {
    int CiclosImediatosFilaOnLine = 0;   // forced passes of the on-line queue still owed
    Valor ProximaFilaOnLine;             // next on-line queue pass
    int IntervaloFilaOnLine = 0;         // seconds; 120 once a till has connected
    bool PainelModalAberto = false;      // a modal panel of the window is open: timers skip
};

EstadoServidor& estadoServidor();
