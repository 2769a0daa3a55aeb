#pragma once
// What the PDV server's window keeps and its listeners, command run and spooler share: the
// schedule of the on-line queue and the services' next-run times (seconds of the monotonic
// counter, ReturnSegundosMonotonicos, so a clock set back or forward moves none of them; 0 is at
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

    // The window is open in this process (a till has none: the SAT time-out list only reads).
    bool JanelaServidorAberta = false;
    // A SAT sale waits for its answer: the SAT queue passes stand still meanwhile.
    bool SessaoSATEmTimeOut = false;
    // The spooler's settings: the contingency queue's interval (s), the station's NFC-e series,
    // the NFC-e options with the failed-emission limit and the minutes a typed contingency lasts,
    // the SAT maker's code (99 none).
    int IntervaloFilaContingencia = 60;
    int SerieNFCe = 0;
    bool OpcoesNFCeCarregadas = false;
    int LimiteFalhasEmissaoNFCe = 0;
    int MinutosMaximosContingencia = 0;
    int FabricanteSAT = 99;
    // The machine the SAT option file names as this station's SAT spooler ("FALTA CFG" when none).
    QString MaquinaSpoolerSAT;
    // The till's TCP server for the back office listens (the sales screen's help light reads it).
    bool ServidorTCPAtivo = false;

    // The window's activity log and the station name its machine label shows; the window
    // installs both, and they do nothing (empty) without it.
    std::function<void(const QString&)> GraveLog;
    std::function<QString()> NomeMaquinaRotulo;
};

EstadoServidor& estadoServidor();
