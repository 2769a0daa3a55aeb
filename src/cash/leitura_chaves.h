#pragma once
// Many keys of a keyed record file (ascending 32-bit keys at offset 0) read in one pass: where
// the keys sought lie close together the records come in blocks read in order, and a gap between
// them is crossed by halving, so a shift's documents cost about what reading them once costs,
// not a search each.
#include <cstdint>
#include <functional>
#include <vector>

class ArquivoRegistros;

// Every record of each key (its first record and those after it while the key holds, as a key
// search and a read onward find them), the keys given in ascending order without repeats. False
// when a read failed; the records visited before it stand.
bool LeiaRegistrosDasChaves(ArquivoRegistros& arquivo, const std::vector<int32_t>& chaves,
                            const std::function<void(int32_t chave, const char* registro)>& visita);

// Every record whose key lies from primeira to ultima, in file order; visita answers true to
// stop. False when a read failed.
bool PercorraFaixaChaves(ArquivoRegistros& arquivo, int32_t primeira, int32_t ultima,
                         const std::function<bool(const char* registro)>& visita);
