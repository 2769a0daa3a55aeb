#pragma once
// The station's simulated CMC-7 cheque reader. Its state lives in a folder (by default
// LEITORA_CHEQUES_SIMULADA/ of the data folder), so a till killed while reading finds it again:
//   FILA.TXT    the cheques waiting to be passed, one CMC-7 line each (the first goes next);
//   JORNAL.TXT  every line passed and what the reader typed for it;
//   FALHAS.INI  switches for the next passes: "DIGITO=1" types the line with its last check
//               digit wrong, "LIXO=1" types noise, "MUDO=1" types nothing (the cheque jams).
// The reader is a box of its own: pdv-ecf --leitora-cheques, on a pseudo-terminal the till opens
// as the reader's serial port, feeds the next cheque at each ENQ (0x05) the till sends and sends
// the line it typed, ended by a carriage return.
#include <QString>

inline constexpr char EnqLeitoraCMC7 = 0x05;  // the till asks for the next cheque

QString PastaLeitoraCMC7Simulada();  // the data folder's LEITORA_CHEQUES_SIMULADA/

class LeitoraCMC7Simulada {
public:
    explicit LeitoraCMC7Simulada(const QString& pasta);  // "" : the data folder's

    QString pasta() const { return pasta_; }
    // Puts a cheque on the reader (appended to FILA.TXT).
    void passeCheque(const QString& cmc7) const;
    // The next cheque passed, as the reader types it; empty while none waits or it jammed.
    QString proximaLinha() const;

private:
    QString pasta_;
};
