// A large station's products for the benchmarks: 300 000 records in key order with their three
// indexes, written into the data folder the process state points at.
#pragma once

#include "common/valor.h"

#include <cstdint>

constexpr int32_t ProdutosEstacaoGrande = 300000;

// Barcodes as a shop holds them: runs of items of 300 makers, each maker a prefix of its own
// somewhere in the range of the country's codes.
Valor CodigoBarrasEstacaoGrande(int32_t produto);

// Writes PRODUTOS.DAT as one block and rebuilds the indexes; false when they could not be made.
bool GraveProdutosEstacaoGrande();
