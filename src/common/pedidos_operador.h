#pragma once
// How many times the operator was asked so far (every wait goes through operador()): a check
// made before an ask may be stale after it.
#include <cstdint>

uint64_t PedidosAoOperador();
