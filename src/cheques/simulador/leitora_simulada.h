#pragma once
// The simulated CMC-7 reader inside the till, for a station without the simulated devices'
// program beside it (and for tests): the same reader as the box on its pseudo-terminal, asked
// directly for the next cheque passed.
#include "cheques/leitora_cheques.h"
#include "printers/simulador/leitora_cmc7_simulada.h"

class LeitoraChequesSimulada final : public DispositivoLeitoraCheques, public LeitoraCMC7Simulada {
public:
    explicit LeitoraChequesSimulada(const QString& pasta) : LeitoraCMC7Simulada(pasta) {}
    QString proximaLinha() override { return LeitoraCMC7Simulada::proximaLinha(); }
};
