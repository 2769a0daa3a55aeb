#pragma once
// The value exchanges of a shift in the shift export file: per exchange a 00 line, its amounts
// received (01), its change lines (02, and 03 for a change cheque given), then the cheques it
// received (04), grouped by exchange.
#include <QStringList>

#include <cstdint>

// False, with the list empty, when the shift has no exchange or a selection cannot be read.
bool ListeTrocasValores(int32_t turno, QStringList& linhas);
