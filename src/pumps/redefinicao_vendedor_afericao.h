#pragma once
// A fueling the calibration user made (his RFID card at the pump) is no sale. When the operator
// tries to sell one, the calibration responsible confirms with his password and a new seller,
// with his own, takes the fueling in the automation database; it then sells like any other.
// TfrmVendas_RedefinicaoVendedorAfericao draws it.
#include <QString>

#include <cstdint>
#include <functional>

class RedefinicaoVendedorAfericao {
public:
    explicit RedefinicaoVendedorAfericao(int32_t abastecimento) : abastecimento_(abastecimento) {}

    // The code fields left: the employee's name and hidden values; false after the message (or
    // for a text that is not a code).
    bool VendedorExit();
    bool ResponsavelExit();
    // Typing in a code field empties its group.
    void VendedorChange(const QString& texto);
    void ResponsavelChange(const QString& texto);
    bool ValideRedefinicao();
    // "F4 - Prosseguir": the checks and the new seller on the fueling; true when it was changed.
    bool Prossiga();

    QString codVendedor, nomeVendedor, senhaVendedor;
    QString codResponsavel, nomeResponsavel, senhaResponsavel;
    int32_t FuncCOD = 0, FuncAfericaoCOD = 0;  // the back-office codes
    QString campoFoco;

    // The dialog for a fueling (its INDEXFIELD); true when the seller was changed. The program
    // installs the window; the sale refuses the fueling without it.
    static std::function<bool(int32_t abastecimento)>& Execute();

private:
    int32_t abastecimento_;
    int32_t indiceVendedor_ = 0, indiceResponsavel_ = 0;
    bool ocupado_ = false;
};
