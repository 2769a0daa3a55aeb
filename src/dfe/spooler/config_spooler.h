#pragma once
// The spooler's timing settings (seconds) and the document settings of the kind being served,
// read by the queue passes, the transmitter's command line and the number-gap thread. The
// contingency period and the on-line period are the server's (estadoServidor()).
#include <QString>

#include <cstdint>
#include <functional>

// The settings of one model that a document's configuration text is built from.
struct ModeloDFeConfig {
    int Ambiente = 2;
    QString NomeCertificado;
    int TipoCertificado = 0;
    int RegimeTributario = 1;
    QString IdTokenCSC, CSC;  // NFC-e only
};

struct ConfigSpooler {
    int DFeTempoLimiteRequisicao = 20;   // a request older than this is no longer sent
    int DFeTempoLimiteEmissao = 180;     // time a row may stay at 11
    int DFeIntervaloCancelamento = 120;  // between two starts of one cancellation
    int DFeTimeOutTransmissor = 60;      // doubled for NF-e
    int DFeTimeOutNFCeOnline = 25;       // NFC-e sent by the on-line pass

    // The NF-e and NFC-e settings, and the active one the configuration text reads.
    ModeloDFeConfig NFe, NFCe, DFe;

    // SAT: the commercial application's signature.
    QString AssinaturaAC;
};

ConfigSpooler& configSpooler();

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
