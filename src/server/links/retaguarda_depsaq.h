#pragma once
// The prepaid-card screen's back office: its three requests through the COMM channel, handed to
// the screen by the sales screen that opens it.
#include "cash/movimentos/deposito_saque.h"

RetaguardaDepSaq& RetaguardaDepSaqDaEstacao();
