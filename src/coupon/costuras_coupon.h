#pragma once
// The hooks this area leaves for the program to fill, each with the feature it serves.
#include "common/costuras.h"

TabelaCosturas CosturasCupom();

// Features the coupon area reaches that are not in this version: it tells the operator so under
// these names (AviseFuncionalidadeAusente) where they are reached.
inline constexpr const char* FuncionalidadeAvisoCancelamento =
    "Cancelamento do último documento: aviso à cozinha";
