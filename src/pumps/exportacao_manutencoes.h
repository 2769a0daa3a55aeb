#pragma once
// The pump maintenances of a shift in the shift export file: a B1 line per maintenance of the
// shift, a B2 line per nozzle it moved (by fuel-book number) and, after each B2, a B3 line per
// seal of that nozzle; values as the columns give them, without a check field.
#include <QStringList>

#include <cstdint>

// False (and no line) when the server database cannot be read or the shift has no maintenance.
// A maintenance without nozzles is left out; the others are written.
bool ExporteManutencoesCaixa(int32_t turno, QStringList& linhas);
