#pragma once
// The older Sweda printers' serial library (SERSWEDA): it only carries a command text of the Sweda
// command language to the printer and its reply back. The IFS7000 driver builds the commands and
// takes the replies apart itself (printers/ecf_sweda_ifs7000.h).
#include <QString>

class BibliotecaSerSweda {
public:
    virtual ~BibliotecaSerSweda() = default;
    // True when the port is open.
    virtual bool AbrePortaSerial(int porta, int tempo) = 0;
    // The reply text (at most 255 characters) to one command text.
    virtual QString EnviaComando(const QString& comando) = 0;
    virtual void FechaPortaSerial(int porta) = 0;
};

// The library the IFS7000 driver calls: the one installed, else, on the station's simulated
// printer, the stand-in over it; nullptr when there is none.
BibliotecaSerSweda* bibliotecaSerSweda();
void instaleBibliotecaSerSweda(BibliotecaSerSweda* biblioteca);
