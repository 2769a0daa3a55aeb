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

    // Record achado matches and record alem does not (or lies outside the file): the edge of the
    // run on alem's side, found by steps that double and then by halving, so that a long run
    // costs a few reads. Toward the start it is the first record of the run, toward the end the
    // first record after it. -1 when a read fails.
    int64_t bordaDaSequencia(int64_t achado, int64_t alem) {
        const int64_t sentido = alem > achado ? 1 : -1;
        int64_t dentro = achado, fora = alem, passo = 1;
        int c = 0;
        while ((fora - dentro) * sentido > passo) {
            const int64_t p = dentro + sentido * passo;
            if (!leia(p, c)) return -1;
            if (c != 0) { fora = p; break; }
            dentro = p;
            passo *= 2;
        }
        while ((fora - dentro) * sentido > 1) {
            const int64_t m = dentro + (fora - dentro) / 2;
            if (!leia(m, c)) return -1;
            (c == 0 ? dentro : fora) = m;
        }
        return sentido > 0 ? fora : dentro;
    }

    // A record that matches, once record 0 and the last one did not: the first one in order in
    // a small file, one found by halving in a larger one. *antes receives a record before it
    // that does not match. -1 when none matches, -3 when a read fails.
    int64_t procure(int64_t n, int64_t* antes) {
        int c = 0;
        if (n < MinimoParaMetades) {
            for (int64_t i = 1; i < n; ++i) {
                if (!leia(i, c)) return -3;
                if (c == 0) {
                    *antes = i - 1;
                    return i;
                }
            }
            return -1;
        }
        int64_t lo = 0, hi = n;
        while (hi - lo > 1) {
            const int64_t m = lo + (hi - lo) / 2;
            if (!leia(m, c)) return -3;
            if (c == 0) {
                *antes = lo;
                return m;
            }
            (c > 0 ? hi : lo) = m;
        }
        return -1;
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
    // Nothing to read is an empty file; a read that failed is never taken for a key not there.
    if (!s.leia(0, c)) return n == 0 ? -1 : -3;
    if (c == 0) return 0;
    auto achou = [&](int64_t antes, int64_t i) -> int32_t {
        const int64_t primeiro = s.bordaDaSequencia(i, antes);
        if (primeiro < 0 || !s.garanta(primeiro)) return -3;
        return int32_t(primeiro);
    };
    // Appends go to the end, so the last record is the likeliest match.
    if (n > 1 && s.leia(n - 1, c) && c == 0) return achou(0, n - 1);
    int64_t antes = 0;
    const int64_t i = s.procure(n, &antes);
    return i < 0 ? int32_t(i) : achou(antes, i);
}

int32_t lugarApos(ArquivoRegistros& arquivo, const OrdemRegistro& ordem) {
    std::vector<char> registro(size_t(arquivo.tamanhoRegistro()));
    if (!arquivo.posicione(0)) return -1;
    Sonda s(arquivo, ordem, registro.data());
    const int64_t n = arquivo.quantidade();
    if (n < 1) return -2;
    // New keys are mostly the greatest: the last record first, then the first.
    int c = 0;
    if (!s.leia(n - 1, c)) return -2;
    if (c <= 0) return int32_t(n);
    if (!s.leia(0, c)) return -2;
    if (c > 0) return 0;
    int64_t lo = 0, hi = n - 1;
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
        const int64_t fim = s.bordaDaSequencia(i, n);
        if (fim < 0) return -3;
        return fim == n ? -1 : int32_t(fim);
    };
    if (c == 0) return depoisDe(0);
    if (n > 1 && s.leia(n - 1, c) && c == 0) return -1;
    int64_t antes = 0;
    const int64_t i = s.procure(n, &antes);
    return i < 0 ? int32_t(i) : depoisDe(i);
}
