#pragma once
// Each successful attach of a connection takes a number of its own in the process. A reader that
// keeps in memory what it read of a database notes the number and reads again once it changes
// (a reconnection, or another database behind the same connection object).
#include <cstdint>

class Conexao;

// 0 while the connection is not attached.
uint64_t NumeroAnexacao(const Conexao& conexao);
