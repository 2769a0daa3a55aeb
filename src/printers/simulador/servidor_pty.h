#pragma once
// The simulated printers as a separate box: a pseudo-terminal whose slave side is linked at a
// path the till opens as its serial port. The fiscal printer answers MP-20 FI frames; the
// receipt printer takes raw ESC/POS bytes and writes them to its journal as text; the scale
// answers each ENQ with its reading; the cheque reader sends the line of each cheque passed; the
// cheque printer writes each pass it received to its journal, ESC shown as "<ESC>".
#include <QString>

enum class TipoImpressoraSimulada { Fiscal, Termica, Balanca, LeitoraCheques, Cheques };

class ServidorPty {
public:
    ServidorPty(TipoImpressoraSimulada tipo, const QString& pasta, const QString& link);
    ~ServidorPty();
    // Creates the pseudo-terminal and the link; false with the reason.
    bool inicie(QString& erro);
    // Serves until SIGTERM or SIGINT; removes the link on the way out. Returns the exit code.
    int execute();

private:
    TipoImpressoraSimulada tipo_;
    QString pasta_, link_;
    int mestre_ = -1, escravo_ = -1, sinais_ = -1, trava_ = -1;
};
