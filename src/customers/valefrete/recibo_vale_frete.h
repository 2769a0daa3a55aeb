#pragma once
// The exchange receipt ("RECIBO DE VALE-FRETE") of one exchange, for a 40-column printer, with
// the freight-letter calculation of each voucher whose value came from one.
#include "data/records/layouts_vale_frete.h"

#include <QStringList>

#include <cstdint>

// The receipt's lines; none when the exchange's header cannot be read.
QStringList ReciboValeFrete(int32_t codigo);
// The calculation block appended to the lines.
void ImprimaCalculoFrete(QStringList& linhas, const RegCalculoFrete& calculo);
// F10: the receipt saved as RECIBOVF_<terminal>.TXT of the temporary folder and shown in the
// report preview.
void ImprimaReciboValeFrete(int32_t codigo);
