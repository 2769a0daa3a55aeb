#pragma once
// "Relacionamento de cheques" of a shift: cheques received outside a sale, entered one after the
// other into the cheque register CHEQUES_PDV.DAT under the shift the form was opened for.
#include "data/records/layouts_cheques.h"

#include <QString>

#include <cstdint>

QString ArquivoChequesRelacionados();  // CHEQUES_PDV.DAT
// The record stored in order of its shift; the sorted writer's result code (0 stored).
int GraveChequeRelacionado(const RegChequeRelacionado& registro);

class CadastroCheques {
public:
    explicit CadastroCheques(int32_t turno) : turno_(turno) {}

    QString cnpj, banco, agencia, conta, numero, valor, nome, telefone, data;

    // The field F4 found at fault, for the form's focus.
    enum class Campo { Nenhum, CNPJ, Banco, Agencia, Conta, Numero, Valor, Data };
    // F4: checks in the form's order, asks "Confirma informações?" and stores; whatever the
    // answer or the outcome, the fields are emptied for the next cheque. Nenhum when the checks
    // passed (stored or not), else the field at fault (its message shown, nothing cleared).
    Campo registre();
    void saiaValor();
    void saiaData();

private:
    void limpe();
    int32_t turno_;
};

// The form "Relacionamento de cheques" ("Entre com as informações do cheque recebido...") for
// the shift; it stays open for cheque after cheque until ESC.
int ExibaCadastroCheques(int32_t turno);
