#pragma once
// The tank readings of a cash-register closing: through the tank gauge when its link is on (every
// tank with a nozzle, the pending fuelings added back), by dipstick otherwise; the readings as
// "þtankþþvolumeþ" lines for the closing to store. A gauge that read no tank offers the dipstick.
#include <QStringList>

#include <cstdint>

bool MedicaoTanquesFechamento(int32_t turno, QStringList& medicoes);

// The open registers list opens the link the first time it is shown with the link on.
void ConecteMedidorListaCaixas();
