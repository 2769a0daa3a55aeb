#pragma once
// Several prices per nozzle: besides the pump's price, the special prices PPBICO.DAT gives a
// nozzle (by its back-office code), offered to the operator before the item is rung up.
#include "common/valor.h"

#include <QStringList>

#include <cstdint>

// The choice lines (price, quantity with unit, total, description), the pump's price first; empty
// when there is nothing to choose (setting off, no PPBICO.DAT, no special price, nozzle out of
// 1..999). A nozzle or product that cannot be read shows its error. titulo: the window's title.
QStringList LinhasPrecosBico(int32_t numero, bool abastecimento, Valor quantidade, Valor preco, QString* titulo = nullptr);
// Offers the lines; true with the chosen price (the pump's own when the first line is chosen),
// false when nothing was offered or the operator left with Esc.
bool EscolhaPrecoBico(int32_t numero, bool abastecimento, Valor quantidade, Valor preco, Valor& escolhido);
// A nozzle typed on the sales screen (a plain sale at the fuel's price): its several prices.
bool EscolhaPrecoBicoDigitado(int32_t numero, Valor& escolhido);
