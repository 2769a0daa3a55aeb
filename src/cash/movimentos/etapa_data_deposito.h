#pragma once
// A payment taken outside a sale (a receipt, a prepaid-card deposit): its deposit date and, for a
// cheque, the cheque entry. The rules per payment form are the payment area's, above the cash
// area, so the screen's caller hands them in; without them a receipt is deposited with the
// shift's date and a prepaid-card deposit takes no cheque.
#include "common/valor.h"

#include <QString>

#include <cstdint>

class EtapaDataDeposito {
public:
    virtual ~EtapaDataDeposito() = default;
    // The date (DD/MM/YYYY, empty for forms without one), counted from the shift's opening date,
    // and for cheques the cheque entry's 15-field record; false when the operator gave it up.
    virtual bool determine(int32_t indiceForma, Valor valor, const QString& dataCaixa, QString& data,
                           QString& cheques) = 0;
};
