#pragma once
// The freight-voucher exchanges in the shift export file: one 13 line per voucher of an exchange,
// the change it paid on the voucher that carries it.
#include <QStringList>

#include <cstdint>

// Adds the lines of one exchange; nothing for an exchange that is missing or was never finished.
void ExporteValeFrete(QStringList& linhas, int32_t codigo);
