#pragma once
// The last-coupon history another program collects from the history folder (DATA/PDV/UCF/):
// HIST.UCF receives every stored coupon from the key HISTUCF.IDX names onwards (a "C" line,
// its "I" lines, then one "E" line per nozzle the pass met), HISTV.UCF the coupons paid with
// the customer voucher. Fields are wrapped in 0xFE, each line closed by its check value.
// Readers take a coupon's last lines as its state: a cancellation points the index back to the
// coupon, and the next pass writes it (and those after it) again.
#include <QString>

#include <cstdint>

// The history is kept only when the station asks for it (off at a normal start).
bool& HistoricoUCFAtivo();
QString PastaHistoricoUCF();

// One pass after a closed sale under the lock "UCF" of the history folder; true when the history
// is off, the station's CNPJ is not valid, or the pass completed; false when the lock, the start
// or the coupon files failed (the index then stays, so the next pass writes the same coupons).
bool GraveHistoricoUCF();
// A cancelled coupon: the next pass starts at it.
void RetorneHistoricoUCF(int32_t chave);
