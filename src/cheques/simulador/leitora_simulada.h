#pragma once
// The station's simulated CMC-7 reader. Its state lives in LEITORA_CHEQUES_SIMULADA/ of the data
// folder, so a till killed while reading finds it again:
//   FILA.TXT    the cheques waiting to be passed, one CMC-7 line each (the first goes next);
//   JORNAL.TXT  every line passed and what the reader typed for it;
//   FALHAS.INI  switches for the next passes: "DIGITO=1" types the line with its last check
//               digit wrong, "LIXO=1" types noise, "MUDO=1" types nothing (the cheque jams).
#include "cheques/leitora_cheques.h"

#include <QString>

class LeitoraChequesSimulada final : public DispositivoLeitoraCheques {
public:
    explicit LeitoraChequesSimulada(const QString& pasta);  // "" : the data folder's

    QString pasta() const { return pasta_; }
    // Puts a cheque on the reader (appended to FILA.TXT).
    void passeCheque(const QString& cmc7);
    QString proximaLinha() override;

private:
    QString pasta_;
};
