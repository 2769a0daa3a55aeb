// Record files at the size of a busy station's coupon file: 1 000 000 records of 344 bytes.
// A key search costs a few reads (counted as "leituras"), whether the file's pages are in the
// system's cache (warm) or were just dropped from it (cold); a sorted insert at the end costs the
// same few reads, one in the middle moves the half of the file after its place.
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <vector>

namespace registros_bench {

namespace {

constexpr int Tamanho = 344;
constexpr int32_t Quantidade = 1000000;

// Keys 0, 2, 4...: odd keys fall between two records.
QString arquivoGrande() {
    static QTemporaryDir pasta;
    static const QString nome = [] {
        const QString n = pasta.filePath("CUPOM.DAT");
        QFile f(n);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        std::vector<char> bloco(size_t(Tamanho) * 10000, '\0');
        for (int32_t i = 0; i < Quantidade; i += 10000) {
            for (int j = 0; j < 10000; ++j) {
                const int32_t chave = (i + j) * 2;
                std::memcpy(bloco.data() + size_t(j) * Tamanho, &chave, 4);
            }
            f.write(bloco.data(), qint64(bloco.size()));
        }
        return n;
    }();
    return nome;
}

void descarteCache(const QString& nome) {
    const int fd = ::open(QFile::encodeName(nome).constData(), O_RDONLY);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// Counts the reads that reach the file.
class LeiturasContadas final : public ArquivoRegistros {
public:
    explicit LeiturasContadas(std::unique_ptr<ArquivoRegistros> real)
        : ArquivoRegistros(real->tamanhoRegistro()), real_(std::move(real)) {}
    int64_t quantidade() override { return real_->quantidade(); }
    bool posicione(int64_t r) override { return real_->posicione(r); }
    int64_t posicao() const override { return real_->posicao(); }
    bool leia(char* d, int64_t n) override {
        ++leituras;
        return real_->leia(d, n);
    }
    bool grave(const char* o, int64_t n) override { return real_->grave(o, n); }
    bool trunque(int64_t r) override { return real_->trunque(r); }
    bool sincronize() override { return real_->sincronize(); }
    QString nome() const override { return real_->nome(); }
    int64_t leituras = 0;

private:
    std::unique_ptr<ArquivoRegistros> real_;
};

void BM_BuscaChaveQuente(benchmark::State& state) {
    LeiturasContadas arquivo(abraArquivoRegistros(arquivoGrande(), Tamanho));
    std::mt19937 aleatorio(42);
    std::uniform_int_distribution<int32_t> chaves(0, Quantidade - 1);
    std::vector<char> registro(Tamanho);
    int64_t buscas = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BusqueRegistroPorChave(arquivo, chaves(aleatorio) * 2, registro.data()));
        ++buscas;
    }
    state.counters["leituras"] = double(arquivo.leituras) / double(buscas);
}
BENCHMARK(BM_BuscaChaveQuente);

void BM_BuscaChaveFria(benchmark::State& state) {
    const QString nome = arquivoGrande();
    std::mt19937 aleatorio(7);
    std::uniform_int_distribution<int32_t> chaves(0, Quantidade - 1);
    std::vector<char> registro(Tamanho);
    for (auto _ : state) {
        state.PauseTiming();
        descarteCache(nome);
        state.ResumeTiming();
        auto arquivo = abraArquivoRegistros(nome, Tamanho);
        benchmark::DoNotOptimize(BusqueRegistroPorChave(*arquivo, chaves(aleatorio) * 2, registro.data()));
    }
}
BENCHMARK(BM_BuscaChaveFria)->Iterations(200);

void BM_GravaOrdenadoNoFim(benchmark::State& state) {
    const QString nome = arquivoGrande();
    std::vector<char> registro(Tamanho, '\0');
    // Keys above every key so far, across the runs the library makes: each one an append.
    static int32_t chave = Quantidade * 2;
    for (auto _ : state) {
        std::memcpy(registro.data(), &chave, 4);
        ++chave;
        if (GraveRegistroOrdenado(nome, registro.data(), Tamanho, false) != 0)
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_GravaOrdenadoNoFim);

void BM_GravaOrdenadoNoMeio(benchmark::State& state) {
    const QString nome = arquivoGrande();
    std::vector<char> registro(Tamanho, '\0');
    int32_t chave = Quantidade + 1;  // odd: between two records, half-way into the file
    for (auto _ : state) {
        std::memcpy(registro.data(), &chave, 4);
        chave += 2;
        if (GraveRegistroOrdenado(nome, registro.data(), Tamanho, false) != 0)
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_GravaOrdenadoNoMeio)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

}  // namespace registros_bench
