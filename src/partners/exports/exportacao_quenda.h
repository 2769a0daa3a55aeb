#pragma once
// The period's sales to registered customers handed to the Quenda network: one 27-character line
// for every coupon that was not cancelled and names a customer still on file.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The line of a coupon: date DDMMYY, COO, customer code, total in cents and terminal. Empty, with
// the reason in motivo, when a field does not fit its width: a cut amount or customer code would
// hand the network a wrong sale.
QString LinhaQuenda(const QString& data, int32_t coo, Valor codigoCliente, Valor total, int32_t terminal,
                    QString* motivo = nullptr);

struct LinhasQuenda {
    QStringList linhas;
    QStringList recusadas;  // one text per coupon left out because a field did not fit
};

// The lines of the coupons of the days diaDe to diaAte (both included), in the date index's
// order; false when the index has no entry from diaDe on or the coupon files cannot be opened.
bool MonteLinhasQuenda(int32_t diaDe, int32_t diaAte, LinhasQuenda& resultado);
