// The master data of a large station: 300 000 products with their three indexes. A barcode
// lookup (the barcode index, then the product record, each file opened and closed by the call)
// with the files' pages in the system's cache; the master-data caches loaded at start-up; and
// the rebuild of the indexes, which the start-up runs only when one is missing.
#include "apoio_bench.h"
#include "pisos_bench.h"

#include "common/estado.h"
#include "registry/caches_cadastros.h"
#include "registry/produtos/indices_produtos.h"
#include "registry/produtos/produtos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace cadastros_bench {

namespace {

// The station, made once; the process's folders point at it again for each benchmark, as the
// start-up benchmark points them at its own.
const QTemporaryDir& estacao() {
    static QTemporaryDir pasta;
    frmMain().definaPastas(pasta.path());
    static const bool pronta = [] {
        QDir().mkpath(frmMain().PastaDados);
        return GraveProdutosEstacaoGrande();
    }();
    (void)pronta;
    return pasta;
}

void BM_CodigoBarras_Produto(benchmark::State& state) {
    estacao();
    std::mt19937 gerador(42);
    std::uniform_int_distribution<int32_t> qual(1, ProdutosEstacaoGrande);
    RegProduto p;
    for (auto _ : state) {
        const int32_t i = qual(gerador);
        if (!ReturnProdutoMain_ByCodBarraIndexado(CodigoBarrasEstacaoGrande(i), p) || p.chave() != i)
            state.SkipWithError("product not found");
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_CodigoBarras_Produto)->Unit(benchmark::kMicrosecond);

// The floor of a barcode lookup: the same bytes read with pread from the same two files, opened
// once: the index halved by single entries down to a block of 8 KiB read at once, then the
// product's record at its place.
class PisoCodigoBarras {
public:
    PisoCodigoBarras()
        : indice_(abra(ArquivoIndiceCodBarra)), produtos_(abra(ArquivoProdutos)),
          entradas_(::lseek(indice_, 0, SEEK_END) / RegIndiceCodBarraProduto::Tamanho) {}
    ~PisoCodigoBarras() {
        ::close(indice_);
        ::close(produtos_);
    }
    bool leia(Valor codigo, RegProduto& p) {
        constexpr int64_t PorBloco = 8192 / RegIndiceCodBarraProduto::Tamanho;
        int64_t baixo = 0, alto = entradas_;  // the first entry not below the code lies in [baixo, alto]
        RegIndiceCodBarraProduto e;
        while (alto - baixo > PorBloco) {
            const int64_t meio = baixo + (alto - baixo) / 2;
            if (::pread(indice_, e.dados(), e.Tamanho, meio * e.Tamanho) != e.Tamanho) return false;
            if (e.leia<"CODIGOBARRA">() < codigo) baixo = meio + 1;
            else alto = meio;
        }
        std::vector<char> bloco(size_t(alto - baixo + 1) * e.Tamanho);
        const ssize_t lido = ::pread(indice_, bloco.data(), bloco.size(), baixo * e.Tamanho);
        if (lido < e.Tamanho) return false;
        for (ssize_t i = 0; i + e.Tamanho <= lido; i += e.Tamanho) {
            e = RegIndiceCodBarraProduto::deBytes(QByteArrayView(bloco.data() + i, e.Tamanho));
            if (e.leia<"CODIGOBARRA">() < codigo) continue;
            if (e.leia<"CODIGOBARRA">() != codigo) return false;
            const off_t onde = off_t(e.leia<"INDEXFIELD">() - 1) * p.Tamanho;
            return ::pread(produtos_, p.dados(), p.Tamanho, onde) == p.Tamanho;
        }
        return false;
    }

private:
    static int abra(const char* nome) {
        return ::open(QFile::encodeName(frmMain().PastaDados + QLatin1String(nome)).constData(), O_RDONLY | O_CLOEXEC);
    }
    int indice_, produtos_;
    int64_t entradas_;
};

// The lookup beside its floor, in rounds of 2 000 lookups of each over the same random codes.
void BM_CodigoBarrasComPiso(benchmark::State& state) {
    estacao();
    PisoCodigoBarras piso;
    std::mt19937 gerador(42);
    std::uniform_int_distribution<int32_t> qual(1, ProdutosEstacaoGrande);
    constexpr int PorRodada = 2000;
    std::vector<int32_t> escolhidos(PorRodada);
    double valorNs = 0, pisoNs = 0;
    int64_t lidos = 0;
    RegProduto p;
    for (auto _ : state) {
        for (int32_t& i : escolhidos) i = qual(gerador);
        QElapsedTimer t;
        t.start();
        for (int32_t i : escolhidos)
            if (!ReturnProdutoMain_ByCodBarraIndexado(CodigoBarrasEstacaoGrande(i), p) || p.chave() != i)
                state.SkipWithError("product not found");
        valorNs += double(t.nsecsElapsed());
        t.restart();
        for (int32_t i : escolhidos)
            if (!piso.leia(CodigoBarrasEstacaoGrande(i), p) || p.chave() != i) state.SkipWithError("floor");
        pisoNs += double(t.nsecsElapsed());
        lidos += PorRodada;
    }
    RelateRazao(state, valorNs / 1e3 / double(lidos), pisoNs / 1e3 / double(lidos), "us");
}
BENCHMARK(BM_CodigoBarrasComPiso)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CodigoBarras_Indice(benchmark::State& state) {
    estacao();
    std::mt19937 gerador(7);
    std::uniform_int_distribution<int32_t> qual(1, ProdutosEstacaoGrande);
    for (auto _ : state) benchmark::DoNotOptimize(ReturnIndexProduto_ByCodBarra(CodigoBarrasEstacaoGrande(qual(gerador))));
}
BENCHMARK(BM_CodigoBarras_Indice)->Unit(benchmark::kMicrosecond);

void BM_CarregueCachesCadastros(benchmark::State& state) {
    estacao();
    for (auto _ : state) benchmark::DoNotOptimize(CarregueCachesCadastros());
}
BENCHMARK(BM_CarregueCachesCadastros)->Unit(benchmark::kMillisecond);

void BM_RecrieIndicesProdutos(benchmark::State& state) {
    estacao();
    for (auto _ : state) benchmark::DoNotOptimize(RecrieIndicesProdutosComProgresso());
}
BENCHMARK(BM_RecrieIndicesProdutos)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

}  // namespace cadastros_bench
