#pragma once
// The fuelings still pending in the automation when a shift closes, kept for the back office in
// CAIXAS_ABASTECIMENTOS_PENDENTES of the server database (one row per fueling, keyed by shift,
// fuel-book nozzle and automation key), so that the shift export carries them whenever it runs.
#include <cstdint>

// Run by the closing: the shift's earlier rows go, then every pending fueling is written, in
// batches of 300 each committed on its own (a failed batch is rolled back and the next tried).
// Nothing happens while none is pending on the shift's nozzles.
void GraveAbastecimentosPendentesFechamento(int32_t turno);
