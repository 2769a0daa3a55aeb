#pragma once
// The deposit date of a payment line and, for cheques, their data: shared by the payment screen
// and the screens that take payments outside a sale.
#include "cash/movimentos/etapa_data_deposito.h"
#include "common/valor.h"
#include "data/records/layouts_formas_pagamento.h"
#include "payment/pagamento.h"

#include <QString>

#include <cstdint>

// The line's date (DD/MM/YYYY, empty for forms without one), its partner text and its cheque
// record for the form of that record index and that value. False when the form cannot be read,
// the screen that takes the payment is gone, or the operator gave a dialog up; resultadoCheques
// then receives the cheque dialog's result text ("99": the value's exit is given up).
bool DetermineDataDeposito(int32_t formaPagamento, QString& data, QString& parceiro, QString& cheques, Valor valor,
                           const ContextoPagamento& contexto, QString* resultadoCheques = nullptr);

// The same for a payment the till takes outside a sale (a cash receipt, a prepaid-card deposit),
// its dates counted from the shift's opening date (today when it is not a date).
bool DetermineDataDepositoAvulso(int32_t formaPagamento, QString& data, QString& cheques, Valor valor,
                                 const QString& dataCaixa);

// The step the cash movement screens take for a payment outside a sale, over the function above.
class EtapaDataDepositoAvulso final : public EtapaDataDeposito {
public:
    bool determine(int32_t indiceForma, Valor valor, const QString& dataCaixa, QString& data,
                   QString& cheques) override {
        return DetermineDataDepositoAvulso(indiceForma, data, cheques, valor, dataCaixa);
    }
};

// Whether a line of that form and value carries the cheques the station takes for it: a cheque form
// while cheques are registered needs the dialog's record, whose total is the line's value. Any
// other form passes.
bool ChequeDaLinhaRegistrado(const RegFormaPagamento& forma, Valor valor, const QString& dadosCheque);

// The prompt that stands for the deposit-date dialog: the date typed, checked.
bool PecaDataDeposito(const QString& descricao, QString& data, Valor valor);
