#pragma once
// The simulated fiscal printer speaking the Sweda command language of the IFS7000 generation,
// behind the SERSWEDA stand-in, in-process: a command text ESC "." number payload "}" is taken
// apart by its fixed fields and answered ".+" (with the data asked for at their positions) or
// ".-" and a code; a printer that does not answer gives ".-P006". The rate codes are "T" or "S"
// and the rate's position in two digits; the non-fiscal totalizers begin with the withdrawal and
// supply ones ("&<<-SANGRIA->>", "-SANGRIA.", "&<-SUPRIMENTO->", "+SUPRIMENTO.").
#include "printers/sersweda.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/ligacao_simulada.h"

#include <functional>

class SerSwedaSimulada final : public BibliotecaSerSweda, public LigacaoECFSimulado {
public:
    explicit SerSwedaSimulada(const QString& pasta);
    ~SerSwedaSimulada() override = default;

    bool AbrePortaSerial(int porta, int tempo) override;
    QString EnviaComando(const QString& comando) override;
    void FechaPortaSerial(int) override {}

    // The non-fiscal totalizers as the printer names them, from number 1.
    QStringList totalizadores() const;

private:
    // The reply to a command number and its payload; nullopt for a refusal (the recusa set).
    QString responda(const QString& numero, const QString& dados, StatusECF& s);
    QString aceite(const QString& dados = {}) const;

    Valor ajuste_;
    int naoFiscal_ = 0;          // the totalizer of the open non-fiscal document's amount
    Valor valorNaoFiscal_;
    QString formaNaoFiscal_;
    bool documentoNaoFiscal_ = false;
};
