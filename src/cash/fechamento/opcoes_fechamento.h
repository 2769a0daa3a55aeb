#pragma once
// The back office's cash-closing options (WC6169046.PEMU): the largest volume of the
// complementary coupon the closing issues for fuel sold without a coupon, and the special
// password that releases a larger one. Loaded at start and in every data update.
#include "common/valor.h"

#include <QString>

struct OpcoesFechamentoCaixa {
    Valor VolumeMaximoComplementar = Valor::deInteiro(20);  // litres, three decimals
    // Never logged nor shown; without a file, the first eight digits of the station's CNPJ.
    QString SenhaComplementar;
};
OpcoesFechamentoCaixa& opcoesFechamentoCaixa();

// Returns the group to its defaults, takes a new copy over from the share folder and reads it.
// A copy that fails its check, cannot be restored or is empty shows the update-failure dialog.
// True when the file was read.
bool CarregueOpcoesFechamentoCaixa();
