#pragma once
// NCANCCF.DAT in the data folder: the coupons that may no longer be cancelled (their change went
// out in cheques, a loyalty transaction was tied to them). Line 1 holds a coupon key: no coupon
// whose key is not above it may be cancelled; line 2 the text the refusal shows.
#include <QString>

#include <cstdint>

// Bars the coupon of that key (and every earlier one). A key below the one already recorded
// leaves the record as it is, so that no barred coupon becomes cancellable again. False when
// the file could not be written.
bool GravarNCANCCF(int32_t chave, const QString& texto);
// True when the coupon may be cancelled; otherwise the recorded text is shown and false.
bool LerNCANCCF(int32_t chave);
