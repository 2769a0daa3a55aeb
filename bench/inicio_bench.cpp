// The till's start on a large station: from the start to the main form ready for the operator,
// with the demonstration station's databases and settings and 300 000 products with their
// indexes. The databases are embedded, as on a till, and already brought to the current layout
// by an earlier start.
#include "apoio_bench.h"

#include "app/estacao_demo.h"
#include "app/frmmain.h"
#include "common/estado.h"
#include "data/bd.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString& estacao() {
    static QTemporaryDir pasta;
    static const bool pronta = [] {
        if (!CrieEstacaoDemo(pasta.path())) return false;
        frmMain().definaPastas(pasta.path());
        if (!GraveProdutosEstacaoGrande()) return false;
        // The first start brings the new databases to the current layout: a till meets that once.
        TfrmMain primeiro;
        const bool iniciou = primeiro.Inicie(pasta.path(), {}).continuar;
        primeiro.FinalizeSistema();
        TBD::libere();
        return iniciou;
    }();
    static const QString caminho = pronta ? pasta.path() : QString();
    return caminho;
}

void BM_InicioAteFormPrincipal(benchmark::State& state) {
    AplicacaoBench();
    if (estacao().isEmpty()) {
        state.SkipWithError("the station could not be made");
        return;
    }
    for (auto _ : state) {
        TfrmMain principal;
        if (!principal.Inicie(estacao(), {}).continuar) state.SkipWithError("the start stopped");
        state.PauseTiming();
        principal.FinalizeSistema();
        TBD::libere();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InicioAteFormPrincipal)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
