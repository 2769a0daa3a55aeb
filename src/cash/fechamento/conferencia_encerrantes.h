#pragma once
// The checks a station of the fuel distributor (its current-account card) runs before a shift's
// closing: no fueling of the shift's day left pending in the automation, and every nozzle's
// electronic and mechanical totalizers registered (COMB_EMEC).
#include <cstdint>

// The automation's pending fuelings dated on or before the shift's opening day; 0 when the shift
// is missing or the automation is not connected, -1 when its query fails.
int QtdeAbastecimentosPendentesTurno(int32_t turno);

// The shift's rows of COMB_EMEC, one per active nozzle, created where missing (the readings of
// those present are kept); false at the first that could not be written.
bool CrieEncerrantesCaixa(int32_t turno);

// True when the closing may go on: the distributor's card off, the switch file W61692212C.DAT
// present, the shift without nozzles, or no nozzle still without both readings. Otherwise false,
// after the error when mostrar; consultou false when the shift or the readings could not be read.
bool VerifiqueEncerrantesPendentes(int32_t turno, bool mostrar, bool* consultou = nullptr);
