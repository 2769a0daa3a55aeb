// The search of a sorted keyed file by blocks: the first record of each block of a large file is
// kept while the file's version stays, and a block read that does not bracket the key (marks
// older than the file) falls back to halving, so the answer is always the file's own; a smaller
// file is halved down to one block, read at once.
#include "data/records/arquivo_registros.h"
#include "registry/arquivos_cadastros.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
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

// The first key, from just below the file's first to just above its last, whose search does not
// give the first record of that key (or -1 for a key the file does not hold); none: 0 and "".
std::pair<int32_t, std::string> primeiraErrada(ArquivoMemoria& a, const std::vector<int32_t>& chaves) {
    for (int32_t chave = chaves.front() - 2; chave <= chaves.back() + 2; ++chave) {
        const auto lugar = std::lower_bound(chaves.begin(), chaves.end(), chave);
        const int32_t esperada = lugar != chaves.end() && *lugar == chave ? int32_t(lugar - chaves.begin()) : -1;
        const int32_t achada = busque(a, chave);
        if (achada != esperada)
            return {chave, "gave " + std::to_string(achada) + " instead of " + std::to_string(esperada)};
    }
    return {0, {}};
}

// Every size from a few records to past 4 096: the halving stops on a window of one block (512
// records of 16 bytes) plus one, read at once, so every key is sought, and every gap between and
// beside the keys: a window's first and last record and the records just outside it are among
// them whatever the size. Files with runs of equal keys give the first of the run.
TEST(BuscaEmBlocos, TheHalvingFindsEveryKeyAndNothingBetweenThemAtEverySize) {
    const int tamanhos[] = {1, 2, 3, 7, 511, 512, 513, 514, 1025, 1026, 1537, 2049, 4095, 4096, 4097, 8195};
    ArquivoMemoria a;
    for (const int n : tamanhos) {
        for (const int vezes : {1, 3}) {  // each key once, or in runs of three
            std::vector<int32_t> chaves;
            for (int i = 0; i < n; ++i) chaves.push_back(10 + 2 * (i / vezes));
            a.chaves(chaves);
            // No version: nothing to keep marks by, the search halves (as in any file below
            // 4 096 records); with a version of its own, a larger file is searched by its marks.
            a.versaoFixa.clear();
            EXPECT_EQ(primeiraErrada(a, chaves), (std::pair<int32_t, std::string>{}))
                << "halving, " << n << " records, runs of " << vezes;
            if (n < 4096) continue;
            a.versaoFixa = QStringLiteral("%1 x %2").arg(n).arg(vezes);
            EXPECT_EQ(primeiraErrada(a, chaves), (std::pair<int32_t, std::string>{}))
                << "marks, " << n << " records, runs of " << vezes;
        }
    }
}

}  // namespace
