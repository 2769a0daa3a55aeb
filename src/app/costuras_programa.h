#pragma once
// Every area's hooks in one table, and the start-up's look at them.
#include "common/costuras.h"

TabelaCosturas TodasCosturas();
// Logs, once a run, each hook of a built feature this mode uses and left empty, and the features
// not in this version; returns the empty ones.
QStringList VerifiqueCosturas();
