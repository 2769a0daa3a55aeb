#pragma once
// The food accounts that other areas reach: the clean-up of old finished accounts, run when a
// register is closed, and the accounts a coupon settled, read by the shift export.
#include "data/consulta.h"

#include <cstdint>

// Deletes, with their items and payments, the finished accounts opened more than 30 days ago, in
// passes of at most 500 and transactions of at most 300 accounts. Open accounts stay however
// old. A pass whose deletion failed ends the clean-up (the next one would select the same rows).
void GARBAGECOLLECTOR_DOCAUX();
// The accounts the coupon settled, left open on the caller's query; false when none.
bool ContasDoCupom(int64_t cupom, Consulta& consulta);
