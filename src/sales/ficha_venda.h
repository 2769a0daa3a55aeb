#pragma once
// The sales screen as the consumption tabs see it: a tab's items entered through the screen's
// own item entry, each with the tab's key as its pre-sale number.
#include "customers/fichas/carga_ficha.h"

#include <memory>

class TelaVendas;

std::unique_ptr<VendaFicha> VendaFichaDaTela(TelaVendas& tela);
