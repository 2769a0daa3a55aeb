#pragma once
// The spooler assignments of the NFC-e (WC6169070.PEMU) and NF-e (WC6169081.PEMU) series: which
// machine issues this till's documents and in which series. The SAT's assignment
// (WC6169071.PEMU) is the documents area's `CarregueSpoolerWC6169071`.
#include <QString>

struct SpoolerSerie {
    QString Maquina = QStringLiteral("FALTA CFG");
    int Serie = 0;
};

SpoolerSerie& spoolerNFCe();
SpoolerSerie& spoolerNFe();

// True when the file's first "SPOOLER=" record naming the machine exactly gives it a series. An
// NFC-e till whose machine the file leaves out is told so.
bool CarregueSpoolerWC6169070(const QString& maquina);
bool CarregueSpoolerWC6169081(const QString& maquina);
