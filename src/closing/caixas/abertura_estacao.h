#pragma once
// The station's steps of a register's opening that reach above the cash area: the tank stock a
// PAF-ECF station types at its implantation (the pumps' dipstick window) and the price change
// scheduled for the register (the pumps' price schedule).
#include "cash/abertura.h"

class EtapasAberturaEstacao final : public EtapasAbertura {
public:
    bool ExigeEstoqueTanquesImplantacao() override;
    bool MedicaoTanquesManual() override;
    bool PrecoProgramadoNaAbertura(const QString& descricaoCaixa, const QString& data) override;
    int AlterePrecoNaAbertura(const QString& descricaoCaixa, const QString& data) override;
};
