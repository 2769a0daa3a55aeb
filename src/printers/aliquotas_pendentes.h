#pragma once
// The tax rates the data update found in the products but not in the fiscal printer, waiting in
// ALIQUOTAS.ADD of the PDV folder (one a line: "18,00.0" an ICMS rate, "05,00.1" an ISS rate),
// programmed into the printer when it starts, so that a new product's rate is there at its sale.
#include <cstdint>

// Programs each waiting rate the printer lacks and reads its table again; the lines the printer
// refused stay in the file for its next start, the others leave it. The number programmed.
int ProgrameAliquotasPendentes(uint16_t porta);
