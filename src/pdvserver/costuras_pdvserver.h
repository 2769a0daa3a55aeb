#pragma once
// The hooks of the server mode, each with the feature it serves: the start-up steps, cyclic services
// and spooler supervision of the server being built, and the queue and SAT it drives.
#include "common/costuras.h"

TabelaCosturas CosturasPDVServer();
