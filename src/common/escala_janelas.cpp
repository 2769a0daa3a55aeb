#include "common/escala_janelas.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<int>& escala() {
    static std::atomic<int> e{1};
    return e;
}

}  // namespace

int EscalaJanelas() { return escala().load(); }

int JanelaSegundos(int segundos, int minimo) {
    const int e = EscalaJanelas();
    if (e <= 1 || segundos <= 0) return segundos;
    return std::min(segundos, std::max(minimo, segundos / e));
}

void DefinaEscalaJanelas(int e) { escala() = std::max(1, e); }
