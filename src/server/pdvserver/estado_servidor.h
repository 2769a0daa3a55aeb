#pragma once
// What the PDV server's window keeps and its listeners, command run and spooler share: the
// schedule of the on-line queue and the services' next-run times (program timestamps; 0 is at
// once). Read and written on the main thread only.
#include "common/valor.h"

#include <QString>

#include <functional>

struct EstadoServidor {
    int CiclosImediatosFilaOnLine = 0;   // forced passes of the on-line queue still owed
    Valor ProximaFilaOnLine;             // next on-line queue pass
    int IntervaloFilaOnLine = 0;         // seconds; 120 once a till has connected
    bool PainelModalAberto = false;      // a modal panel of the window is open: timers skip

    // Next runs that commands and labels move to "now" to have a service run at the next pass.
    Valor ProximaChecagemInternet, ProximaConsultaStatusSAT, ProximoFlushStandAlone,
        ProximaAtualizacaoSpoolerAlive, ProximaListaFlags, ProximaCatraca, ProximaExecucaoComandos;
    bool ConexaoInternetOK = false;

    // The window's activity log and the station name its machine label shows; the window
    // installs both, and they do nothing (empty) without it.
    std::function<void(const QString&)> GraveLog;
    std::function<QString()> NomeMaquinaRotulo;
};

EstadoServidor& estadoServidor();
