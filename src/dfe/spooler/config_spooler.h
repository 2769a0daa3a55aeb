#pragma once
// The spooler's timing settings (seconds) and the SAT's signature, read by the queue passes, the
// transmitter's command line and the number-gap thread. The documents' own settings are the
// station's (configDFe()); the contingency and on-line periods are the server's (estadoServidor()).
#include <QString>

#include <cstdint>
#include <functional>

struct ConfigSpooler {
    int DFeTempoLimiteRequisicao = 20;   // a request older than this is no longer sent
    int DFeTempoLimiteEmissao = 180;     // time a row may stay at 11
    int DFeIntervaloCancelamento = 120;  // between two starts of one cancellation
    int DFeTimeOutTransmissor = 60;      // doubled for NF-e
    int DFeTimeOutNFCeOnline = 25;       // NFC-e sent by the on-line pass
    // The authority's limits to cancel a document once authorised: a key sent whose fate it did
    // not know is asked about again until then.
    int DFePrazoCancelamentoNFCe = 30 * 60;
    int DFePrazoCancelamentoNFe = 24 * 3600;

    // SAT: the commercial application's signature.
    QString AssinaturaAC;
};

ConfigSpooler& configSpooler();

// The tests of the documents' whole road give PDV_ESCALA_JANELAS_TESTE=k (2 to 1000) to the
// processes they start: the windows of this area and of the server's passes are then sat out at
// 1/k (common/escala_janelas.h): the authority's answer window (DFeTempoLimiteEmissao), the gap
// between two starts of a cancellation, the contingency and on-line passes, and the transmitter's
// time limits, each no shorter than the work it bounds or waits for. Taken only on a
// station that issues nothing of fiscal value: its NFC-e options in the test environment ("2"), its
// NF-e options absent or in the test environment too, and not in SAT mode; anywhere else the
// variable is refused. Either is logged. Each program of the road calls it once its station's folders
// are known; the scale in force is returned (1: none).
int AdoteEscalaJanelasTeste();
// The shortest a transmitter's time limit becomes at a test's scale (seconds).
inline constexpr int MinimoTempoLimiteTransmissorEscala = 10;

// What the spooler takes from other parts of the document area; tests put their own in, an empty
// hook is the service named beside it.
struct ServicosSpooler {
    // The configuration text of a kind (the queue's DFe_MonteConfiguracao without it).
    std::function<QString(int tipo, bool layoutPosterior)> MonteConfiguracao;
    // The next number of the kind and series for that spooler (DFe_Spooler_ReturnNumeroNF without it).
    std::function<int32_t(int tipo, const QString& spooler, int serie)> ReturnNumeroNF;
    // The digital certificate of this machine: false with the reason (valid without it).
    std::function<bool(QString& mensagem)> VerifiqueCertificado;
};

ServicosSpooler& servicosSpooler();
