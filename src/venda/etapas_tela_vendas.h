#pragma once
// The closing's steps over the sales screen and the payment screen of the sale on it: the payment
// stage with what the screen knows (customer, fleet, agreement cards, payment-form discounts,
// série D), the card confirmation, the receipts, the change allocation, the electronic document
// through the station's spooler (the NF-e's own steps on an NF-e sale), the free screen and the
// account mode's save. Built here, above the payment, sales, documents and pumps areas it calls.
#include "venda/fechamento_venda.h"

class TelaVendas;

EtapasFechamento EtapasFechamentoDaTela(TelaVendas& tela);

// The terminal's switch of the consumption box after a sale with a plate (OP12_8 of CONFIG.INI).
bool& ExibirMediaConsumo();
void carregueConfigMediaConsumo(const QStringList& configIni);
