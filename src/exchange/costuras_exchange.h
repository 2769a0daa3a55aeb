#pragma once
// The hooks the data-update area leaves for the program (exchange/servicos_atualizacao.h).
#include "common/costuras.h"

TabelaCosturas CosturasExchange();
