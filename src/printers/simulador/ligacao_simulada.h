#pragma once
// What every maker's library stand-in shares: the one simulated fiscal printer, reached while the
// library holds its lock (SIMULADOR.LCK), as a port only one program opens at a time; the
// printer's state is read afresh when the library takes it.
#include "printers/simulador/ecf_simulado.h"

#include <QString>

#include <memory>

class LigacaoECFSimulado {
public:
    explicit LigacaoECFSimulado(const QString& pasta);
    ~LigacaoECFSimulado();
    LigacaoECFSimulado(const LigacaoECFSimulado&) = delete;
    LigacaoECFSimulado& operator=(const LigacaoECFSimulado&) = delete;
    ECFSimulado& impressora() { return *ecf_; }

protected:
    // False while another program holds the printer.
    bool conectada();
    // A command into the printer's journal, the fault switches acting as the library would: an
    // exception thrown (named after the library), a delay.
    FalhaComandoECF receba(const QString& comando, const char* biblioteca);
    // A reply as the noise switch leaves it (RuidoNaResposta).
    QByteArray comRuido(QByteArray resposta) const;
    std::unique_ptr<ECFSimulado> ecf_;

private:
    int trava_ = -1;
    bool conectada_ = false;
};
