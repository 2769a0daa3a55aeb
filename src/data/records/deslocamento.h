#pragma once
// Moving a run of records one place up (to open a place) or down (to close one), a block at a
// time, and taking the move back when a step fails, so that a failed insert or removal never
// leaves a record twice or one lost.
#include "data/records/arquivo_registros.h"

#include <cstdint>
#include <vector>

struct Deslocamento {
    // Records [de, ate) move by delta: +1 opens the place de, -1 closes the place de - 1.
    int64_t de = 0;
    int64_t ate = 0;
    int delta = +1;

    // What a failed move leaves behind, for desfacaDeslocamento.
    enum class Falha { Nenhuma, Leitura, Escrita } falha = Falha::Nenhuma;
    int64_t movidoDe = 0, movidoAte = 0;  // records already at their new place (old numbers)
    int64_t blocoDe = 0;                  // the block in flight when a write failed
    std::vector<char> bloco;
};

// Moves the records; false on the first failing step, with m filled for the undo.
bool desloqueRegistros(ArquivoRegistros& arquivo, Deslocamento& m);
// Puts back what a failed move changed: the part already moved goes back and the block whose
// write failed is rewritten at its place. False when that fails too.
bool desfacaDeslocamento(ArquivoRegistros& arquivo, const Deslocamento& m);
