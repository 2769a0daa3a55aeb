#pragma once
// The special prices of the payment forms that carry a price group: what the sale would cost at
// those prices, for the part of the total each payment line pays, goes to the sale's discount
// or surcharge (the item prices stay as sold).
#include "common/valor.h"

#include <QStringList>

// An item's share of the part p of the total t: the whole item when t is 0 or is p.
Valor ParcelaProporcional(Valor total, Valor totalItem, Valor parte);
// The difference of the share m sold at the special unit price instead of the unit price.
Valor DiferencaPrecoEspecial(Valor parcela, Valor precoEspecial, Valor precoUnitario);

// The general option "OP19_MultFormasPGPrecoEspecial=" of the general options' lines
// (WC6169779.PEMU, as LinhasOpcoesRetaguarda reads it).
bool LeiaOpcaoPrecoEspecialFormas(const QStringList& opcoesGerais);
