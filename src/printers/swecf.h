#pragma once
// The older Sweda printers' library (swecf): it only carries a command text of the Sweda command
// language to the printer and reads its reply. The V1.0 and V0.3 drivers build the commands, keep
// the reply file and take the replies apart themselves (printers/ecf_sweda_v100.h).
#include <QByteArray>

class BibliotecaSwecf {
public:
    virtual ~BibliotecaSwecf() = default;
    // 0 when the port is open.
    virtual int ECFOpen(int porta, int tempo, int a, int b) = 0;
    // 0 when the command was written and the printer answered.
    virtual int ECFWrite(const QByteArray& comando) = 0;
    // The last reply into the buffer, at most tamanho bytes, the rest zero; 0 when read.
    virtual int ECFRead(QByteArray& buffer, int tamanho) = 0;
    // 0 when closed.
    virtual int ECFClose() = 0;
};

// The library the V1.0 and V0.3 drivers call: the one installed, else, on the station's simulated
// printer, the stand-in over it (a V0.3 printer for model 5, a V1.0 one otherwise); nullptr when
// there is none.
BibliotecaSwecf* bibliotecaSwecf();
void instaleBibliotecaSwecf(BibliotecaSwecf* biblioteca);
