// The master data of a large station: 300 000 products with their three indexes. A barcode
// lookup (the barcode index, then the product record, each file opened and closed by the call)
// with the files' pages in the system's cache; the master-data caches loaded at start-up; and
// the rebuild of the indexes, which the start-up runs only when one is missing.
#include "apoio_bench.h"

#include "common/estado.h"
#include "registry/caches_cadastros.h"
#include "registry/produtos/indices_produtos.h"
#include "registry/produtos/produtos.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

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
