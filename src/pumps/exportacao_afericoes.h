#pragma once
// The calibrations of a shift in the shift export file: one 19 line per AFERICAO.DAT record of
// the shift, in file order, without a check field.
#include <QStringList>

#include <cstdint>

QStringList ExporteAfericoesCaixa(int32_t turno);
