#pragma once
// The customer file as the cash screens take a person: a voucher's customer or employee and the
// customer a prepaid card is linked to.
#include "cash/servicos_caixa.h"
#include "common/valor.h"

#include <cstdint>

// The record index of an identification code; 0 when none.
int32_t IndiceClienteCaixaPorCodigo(Valor codigo);
// The record of that index; false when it cannot be read.
bool LeiaClienteCaixa(int32_t indice, ClienteCaixa& cliente);
