// The search of a large sorted keyed file by blocks: the first record of each block is kept
// while the file's version stays, and a block read that does not bracket the key (marks older
// than the file) falls back to halving, so the answer is always the file's own.
#include "data/records/arquivo_registros.h"
#include "registry/arquivos_cadastros.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int Tamanho = 16;

// A record file in memory whose version the test decides, as a file rewritten in place within
// the clock's resolution would show.
class ArquivoMemoria final : public ArquivoRegistros {
public:
    ArquivoMemoria() : ArquivoRegistros(Tamanho) {}
    void chaves(const std::vector<int32_t>& chaves) {
        dados_.assign(chaves.size() * Tamanho, 0);
        for (size_t i = 0; i < chaves.size(); ++i) std::memcpy(dados_.data() + i * Tamanho, &chaves[i], 4);
    }
    QString versaoFixa = QStringLiteral("1");
    int leituras = 0;

    QString nome() const override { return QStringLiteral("MEMORIA.DAT"); }
    int64_t quantidade() override { return int64_t(dados_.size()) / Tamanho; }
    bool posicione(int64_t r) override { return (posicao_ = r) >= 0; }
    int64_t posicao() const override { return posicao_; }
    bool leia(char* destino, int64_t n) override {
        if ((posicao_ + n) * Tamanho > int64_t(dados_.size())) return false;
        std::memcpy(destino, dados_.data() + posicao_ * Tamanho, size_t(n * Tamanho));
        posicao_ += n;
        ++leituras;
        return true;
    }
    bool grave(const char*, int64_t) override { return false; }
    bool trunque(int64_t) override { return false; }
    bool sincronize() override { return true; }
    QByteArray versao() override { return versaoFixa.toLatin1(); }

private:
    std::vector<char> dados_;
    int64_t posicao_ = 0;
};

int32_t busque(ArquivoMemoria& a, int32_t chave) {
    char r[Tamanho];
    const int32_t p = BusqueEmBlocos(a, [chave](const char* e) {
        int32_t k;
        std::memcpy(&k, e, 4);
        return k < chave ? -1 : k > chave ? 1 : 0;
    }, r);
    return p;
}

std::vector<int32_t> pares(int n, int desde) {
    std::vector<int32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(desde + 2 * i);
    return v;
}

TEST(BuscaEmBlocos, AnswersAsTheFileHoldsItWhateverTheMarks) {
    ArquivoMemoria a;
    a.chaves(pares(20000, 10));  // keys 10, 12, ..., 40008
    struct Caso {
        int32_t chave, posicao;
    };
    const Caso casos[] = {{10, 0}, {12, 1}, {11, -1}, {8, -1}, {40008, 19999}, {40010, -1}, {20000, 9995}, {5128, 2559}};
    for (const Caso& c : casos) EXPECT_EQ(busque(a, c.chave), c.posicao) << c.chave;
    // Warm marks: one block read per search.
    a.leituras = 0;
    EXPECT_EQ(busque(a, 30000), 14995);
    EXPECT_EQ(a.leituras, 1);

    // Rewritten in place under the same version: the marks are stale, the answers are not.
    a.chaves(pares(20000, 5010));  // keys 5010, ..., 45008
    for (const Caso& c : {Caso{5010, 0}, Caso{30000, 12495}, Caso{45008, 19999}, Caso{12, -1}, Caso{45010, -1}})
        EXPECT_EQ(busque(a, c.chave), c.posicao) << "stale marks, key " << c.chave;
    // A new version makes new marks.
    a.versaoFixa = QStringLiteral("2");
    EXPECT_EQ(busque(a, 30000), 12495);
    a.leituras = 0;
    EXPECT_EQ(busque(a, 30002), 12496);
    EXPECT_EQ(a.leituras, 1);
}

}  // namespace
