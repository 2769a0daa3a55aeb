#pragma once
// The fiscal printer's commands of the cash screens: the opening's day and X reading, the drawer,
// supplies, withdrawals, receipts under a non-fiscal totalizer and the counters. Each reads the
// configured model and port, and on a till without a fiscal printer does what such a till did.
#include "common/valor.h"

#include <QString>

#include <cstdint>

// The opening of the printer's day and the X reading: 0 when the printer accepted.
int AberturaDoDiaECF();
int LeituraXECF();
void AcioneGavetaECF();
// The supply ("SU") or withdrawal ("SA") on the models that register them; true on the others
// and on a till without a fiscal printer. False when the printer refused it (told).
bool RegistreSuprimentoECF(Valor valor);
bool RegistreSangriaECF(Valor valor);
// A receipt under the printer's non-fiscal totalizer named after its type: 0 registered, above 0
// refused, -1 the printer gives no such totalizer, -2 the model or a till without a port
// registers no receipt (both: register it as a supply).
int RecebimentoNaoFiscalECF(const QString& tipo, const QString& formaFiscal, Valor valor);
// The printer's last coupon number and non-fiscal operations counter; false when neither read.
bool ContadoresECF(int32_t& coo, int32_t& gnf);
