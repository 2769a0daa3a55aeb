#pragma once
// The special-price table for the programs that cannot read the record files (the food-service
// app and the database's special-price procedure): the price of every product in every price
// group, computed from the groups' rules, into FOOD_TABPE_DETALHES of the server database.
#include "common/valor.h"
#include "exchange/relatorio_importacao.h"

#include <QString>

// The price of a rule on a product's sale and cost price: the percentages rounded half up to
// three decimals for a fuel, two for anything else; an unknown rule gives the sale price.
Valor PrecoRegraApp(const QString& regra, Valor valor, Valor venda, Valor custo, bool combustivel);

// Rebuilds the table whole in one transaction (a failure leaves it as it was); the rows written.
int SincronizeTabelaPrecosApp(RelatorioImportacao& relatorio);
