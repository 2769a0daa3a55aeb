#pragma once
// The hooks the fiscal area leaves for the program to fill, each with the feature it serves.
#include "common/costuras.h"

TabelaCosturas CosturasFiscal();
