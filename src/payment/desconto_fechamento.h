#pragma once
// The limited discount that the payment screen spreads over the items at closing: the dialog's
// rules without a screen, and the prompt that asks for it.
#include "common/valor.h"

#include <QString>

// Why the amount (a discount) cannot be given, or an empty text: the checks of the limited
// discount dialog over the subtotal, its maximum percentage and the total of the items that have
// no discount yet.
QString RecusaDescontoLimitado(Valor desconto, Valor subTotal, Valor margem, Valor totalSemDesconto);
// An amount typed in reais or as a percentage followed by "%" (of the subtotal); a percentage
// of 100 or more, or a text that is no amount, gives 0. ok is cleared for a text that is no
// amount.
Valor LeiaDescontoDigitado(const QString& texto, Valor subTotal);
// Asks the discount until it passes the checks or the operator gives up (0). Only the printer
// models that register item discounts (11 and 16) take one; any other answers 0 at once.
Valor PecaDescontoLimitado(Valor margem, Valor subTotal, Valor totalSemDesconto);
