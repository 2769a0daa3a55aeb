#include "data/records/busca.h"

#include <vector>

namespace {

// Files below this size are read in order; from it on they are probed by halving.
constexpr int64_t MinimoParaMetades = 10;

class Sonda {
public:
    Sonda(ArquivoRegistros& arquivo, const OrdemRegistro& ordem, char* registro)
        : arquivo_(arquivo), ordem_(ordem), registro_(registro) {}

    // Reads record i and compares it; false when the read fails.
    bool leia(int64_t i, int& comparacao) {
        if ((arquivo_.posicao() != i && !arquivo_.posicione(i)) || !arquivo_.leia(registro_)) {
            lido_ = -1;
            return false;
        }
        lido_ = i;
        comparacao = ordem_(registro_);
        return true;
    }
    int64_t lido() const { return lido_; }

    // Record achado matches and record antes (-1 for none) sorts before: the first match in
    // (antes, achado], found by steps that double backwards and then halving, so that a long run
    // costs a few reads. -1 when a read fails.
    int64_t inicioDaSequencia(int64_t antes, int64_t achado) {
        int64_t lo = antes, hi = achado, passo = 1;
        int c = 0;
        while (hi - passo > lo) {
            const int64_t p = hi - passo;
            if (!leia(p, c)) return -1;
            if (c != 0) { lo = p; break; }
            hi = p;
            passo *= 2;
        }
        while (hi - lo > 1) {
            const int64_t m = lo + (hi - lo) / 2;
            if (!leia(m, c)) return -1;
            (c == 0 ? hi : lo) = m;
        }
        return hi;
    }

    // Record achado matches and depois (the record count for none) sorts after: the first
    // record in (achado, depois] that no longer matches, or depois. -1 when a read fails.
    int64_t fimDaSequencia(int64_t achado, int64_t depois) {
        int64_t lo = achado, hi = depois, passo = 1;
        int c = 0;
        while (lo + passo < hi) {
            const int64_t p = lo + passo;
            if (!leia(p, c)) return -1;
            if (c != 0) { hi = p; break; }
            lo = p;
            passo *= 2;
        }
        while (hi - lo > 1) {
            const int64_t m = lo + (hi - lo) / 2;
            if (!leia(m, c)) return -1;
            (c == 0 ? lo : hi) = m;
        }
        return hi;
    }

    // Leaves record i in the buffer with the file after it.
    bool garanta(int64_t i) {
        int c = 0;
        return lido_ == i || leia(i, c);
    }

private:
    ArquivoRegistros& arquivo_;
    const OrdemRegistro& ordem_;
    char* registro_;
    int64_t lido_ = -1;
};

}  // namespace

int32_t busquePrimeiro(ArquivoRegistros& arquivo, const OrdemRegistro& ordem, char* registro) {
    if (!arquivo.posicione(0)) return -2;
    const int64_t n = arquivo.quantidade();
    if (n < 0) return -2;
    Sonda s(arquivo, ordem, registro);
    int c = 0;
    if (!s.leia(0, c)) return -1;  // an empty file
    if (c == 0) return 0;
    auto achou = [&](int64_t antes, int64_t i) -> int32_t {
        const int64_t primeiro = s.inicioDaSequencia(antes, i);
        if (primeiro < 0 || !s.garanta(primeiro)) return -3;
        return int32_t(primeiro);
    };
    // Appends go to the end, so the last record is the likeliest match.
    if (n > 1 && s.leia(n - 1, c) && c == 0) return achou(0, n - 1);
    if (n < MinimoParaMetades) {
        for (int64_t i = 1; i < n; ++i) {
            if (!s.leia(i, c)) return -3;
            if (c == 0) return int32_t(i);
        }
        return -1;
    }
    int64_t lo = 0, hi = n;
    while (hi - lo > 1) {
        const int64_t m = lo + (hi - lo) / 2;
        if (!s.leia(m, c)) return -3;
        if (c == 0) return achou(lo, m);
        (c > 0 ? hi : lo) = m;
    }
    return -1;
}

int32_t lugarApos(ArquivoRegistros& arquivo, const OrdemRegistro& ordem) {
    std::vector<char> registro(size_t(arquivo.tamanhoRegistro()));
    if (!arquivo.posicione(0)) return -1;
    Sonda s(arquivo, ordem, registro.data());
    int c = 0;
    if (!s.leia(0, c)) return -2;
    if (c > 0) return 0;
    const int64_t n = arquivo.quantidade();
    if (n < 1) return -2;
    int64_t lo = 0, hi = n;
    while (hi - lo > 1) {
        const int64_t m = lo + (hi - lo) / 2;
        if (!s.leia(m, c)) return -2;
        (c > 0 ? hi : lo) = m;
    }
    return int32_t(hi);
}

int32_t posicaoAposSequencia(ArquivoRegistros& arquivo, const OrdemRegistro& ordem) {
    std::vector<char> registro(size_t(arquivo.tamanhoRegistro()));
    if (!arquivo.posicione(0)) return -2;
    const int64_t n = arquivo.quantidade();
    if (n < 0) return -2;
    Sonda s(arquivo, ordem, registro.data());
    int c = 0;
    if (!s.leia(0, c)) return n == 0 ? -1 : -3;
    auto depoisDe = [&](int64_t i) -> int32_t {
        const int64_t fim = s.fimDaSequencia(i, n);
        if (fim < 0) return -3;
        return fim == n ? -1 : int32_t(fim);
    };
    if (c == 0) return depoisDe(0);
    if (n > 1 && s.leia(n - 1, c) && c == 0) return -1;
    if (n < MinimoParaMetades) {
        for (int64_t i = 1; i < n; ++i) {
            if (!s.leia(i, c)) return -3;
            if (c == 0) return depoisDe(i);
        }
        return -1;
    }
    int64_t lo = 0, hi = n;
    while (hi - lo > 1) {
        const int64_t m = lo + (hi - lo) / 2;
        if (!s.leia(m, c)) return -3;
        if (c == 0) return depoisDe(m);
        (c > 0 ? hi : lo) = m;
    }
    return -1;
}
