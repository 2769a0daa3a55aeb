#pragma once
// What the Z totalizer records take from the areas above the registries (the pumps' line
// totalizers, the coupon generator), and the first records a station with nozzles gets at start.
#include "common/valor.h"
#include "registry/nozzles/encerrantes_z.h"

#include <cstdint>
#include <map>

// The station's sources, which the program hands to the fiscal workflows that write or read the
// history (the closing-totalizer reading, its control report, the Z).
FontesEncerrantesZ FontesEncerrantesZDaEstacao();
// The lowest key of the coupons not cancelled whose movement day (CUPOM.DTM) is after dia and up
// to ate; -1 when none.
int32_t PrimeiroCupomAposDia(int32_t dia, int32_t ate);
// Per nozzle key, the litres of fuel items of the coupons not cancelled from that key on, plus
// the litres calibrated since (AFERICAO.DAT).
std::map<int32_t, Valor> VolumeVendidoDesde(int32_t primeiroCupom);
// At start: the day's totalizers when BICOS.DAT exists and W6169160.DAT does not yet.
void GraveEncerrantesIniciaisZ();
