// The till's start on a large station: from the start to the main form ready for the operator,
// with the demonstration station's databases and settings, 300 000 products with their indexes
// and 1 000 000 stored coupons in the record files. The databases are embedded, as on a till,
// and already brought to the current layout by an earlier start. And the first start of a new
// demonstration station, from nothing to the main form ready. Each beside its aim.
#include "apoio_bench.h"
#include "pisos_bench.h"

#include "app/estacao_demo.h"
#include "app/frmmain.h"
#include "common/estado.h"
#include "data/bd.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace inicio_bench {

namespace {

const QString& estacao() {
    static QTemporaryDir pasta;
    static const bool pronta = [] {
        if (!CrieEstacaoDemo(pasta.path())) return false;
        frmMain().definaPastas(pasta.path());
        if (!GraveProdutosEstacaoGrande() || !GraveCuponsEstacaoGrande()) return false;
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
    OperadorAutomatico operador;
    instaleOperador(&operador);
    if (estacao().isEmpty()) {
        state.SkipWithError("the station could not be made");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TfrmMain principal;
        if (!principal.Inicie(estacao(), {}).continuar) state.SkipWithError("the start stopped");
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        principal.FinalizeSistema();
        TBD::libere();
        state.ResumeTiming();
    }
    RelateRazao(state, PercentilMs(ms, 0.5), 1000);  // the aim: a second
    instaleOperador(nullptr);
}
BENCHMARK(BM_InicioAteFormPrincipal)->Unit(benchmark::kMillisecond)->Iterations(5);

// A new demonstration station: its folders, settings, master data and empty databases laid out,
// then the first start, which brings the databases to the current layout.
void BM_PrimeiroInicioEstacaoDemo(benchmark::State& state) {
    AplicacaoBench();
    OperadorAutomatico operador;
    instaleOperador(&operador);
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        auto pasta = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        if (!CrieEstacaoDemo(pasta->path())) state.SkipWithError("the station could not be made");
        frmMain().definaPastas(pasta->path());
        TfrmMain principal;
        if (!principal.Inicie(pasta->path(), {}).continuar) state.SkipWithError("the start stopped");
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        principal.FinalizeSistema();
        TBD::libere();
        pasta.reset();
        state.ResumeTiming();
    }
    RelateRazao(state, PercentilMs(ms, 0.5), 3000);  // the aim: three seconds
    instaleOperador(nullptr);
}
BENCHMARK(BM_PrimeiroInicioEstacaoDemo)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

}  // namespace inicio_bench
