#pragma once
// The hooks this area leaves for the program to fill, each with the feature it serves.
#include "common/costuras.h"

TabelaCosturas CosturasParceiros();
