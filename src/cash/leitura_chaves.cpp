#include "cash/leitura_chaves.h"

#include "data/records/arquivo_registros.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

// About 80 kB of coupon headers a read: few calls, little memory.
constexpr int64_t RegistrosPorLeituraChaves = 256;
// Below this the key search reads a file in order too, so no order is assumed here either.
constexpr int64_t MinimoOrdenadoChaves = 10;

int32_t chaveRegistroLido(const char* registro) {
    int32_t chave = 0;
    std::memcpy(&chave, registro, sizeof chave);
    return chave;
}

// The first record from inicio on whose key is not below chave (n when none); -1 when a read fails.
int64_t primeiraNaoMenor(ArquivoRegistros& a, int64_t inicio, int64_t n, int32_t chave, QByteArray& r) {
    int64_t baixo = inicio, alto = n;
    while (baixo < alto) {
        const int64_t meio = baixo + (alto - baixo) / 2;
        if (!a.posicione(meio) || !a.leia(r.data())) return -1;
        if (chaveRegistroLido(r.constData()) < chave)
            baixo = meio + 1;
        else
            alto = meio;
    }
    return baixo;
}

bool leiaArquivoInteiro(ArquivoRegistros& a, int64_t n, QByteArray& tudo) {
    tudo.resize(n * a.tamanhoRegistro());
    return n == 0 || (a.posicione(0) && a.leia(tudo.data(), n));
}

}  // namespace

bool LeiaRegistrosDasChaves(ArquivoRegistros& a, const std::vector<int32_t>& chaves,
                            const std::function<void(int32_t, const char*)>& visita) {
    const int64_t n = a.quantidade();
    if (n < 0) return false;
    if (n == 0 || chaves.empty()) return true;
    const int tamanho = a.tamanhoRegistro();
    QByteArray bloco;
    if (n < MinimoOrdenadoChaves) {
        if (!leiaArquivoInteiro(a, n, bloco)) return false;
        for (const int32_t chave : chaves) {
            int64_t p = 0;
            while (p < n && chaveRegistroLido(bloco.constData() + p * tamanho) != chave) ++p;
            for (; p < n && chaveRegistroLido(bloco.constData() + p * tamanho) == chave; ++p)
                visita(chave, bloco.constData() + p * tamanho);
        }
        return true;
    }
    QByteArray r(tamanho, '\0');
    size_t i = 0;
    int64_t p = primeiraNaoMenor(a, 0, n, chaves[0], r);
    if (p < 0) return false;
    while (p < n && i < chaves.size()) {
        const int64_t k = std::min(RegistrosPorLeituraChaves, n - p);
        bloco.resize(k * tamanho);
        if (!a.posicione(p) || !a.leia(bloco.data(), k)) return false;
        bool achou = false;
        for (int64_t j = 0; j < k; ++j) {
            const char* registro = bloco.constData() + j * tamanho;
            const int32_t chave = chaveRegistroLido(registro);
            while (i < chaves.size() && chaves[i] < chave) ++i;
            if (i == chaves.size()) return true;
            if (chave == chaves[i]) {
                visita(chave, registro);
                achou = true;
            }
        }
        p += k;
        // A block without any key sought: the next one lies further on, found by halving.
        if (!achou && i < chaves.size()) {
            p = primeiraNaoMenor(a, p, n, chaves[i], r);
            if (p < 0) return false;
        }
    }
    return true;
}

bool PercorraFaixaChaves(ArquivoRegistros& a, int32_t primeira, int32_t ultima,
                         const std::function<bool(const char*)>& visita) {
    const int64_t n = a.quantidade();
    if (n < 0) return false;
    const int tamanho = a.tamanhoRegistro();
    QByteArray bloco;
    if (n < MinimoOrdenadoChaves) {
        if (!leiaArquivoInteiro(a, n, bloco)) return false;
        for (int64_t p = 0; p < n; ++p) {
            const char* registro = bloco.constData() + p * tamanho;
            const int32_t chave = chaveRegistroLido(registro);
            if (chave >= primeira && chave <= ultima && visita(registro)) return true;
        }
        return true;
    }
    QByteArray r(tamanho, '\0');
    int64_t p = primeiraNaoMenor(a, 0, n, primeira, r);
    if (p < 0) return false;
    while (p < n) {
        const int64_t k = std::min(RegistrosPorLeituraChaves, n - p);
        bloco.resize(k * tamanho);
        if (!a.posicione(p) || !a.leia(bloco.data(), k)) return false;
        for (int64_t j = 0; j < k; ++j) {
            const char* registro = bloco.constData() + j * tamanho;
            if (chaveRegistroLido(registro) > ultima) return true;
            if (visita(registro)) return true;
        }
        p += k;
    }
    return true;
}
