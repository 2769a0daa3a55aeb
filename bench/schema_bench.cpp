// The schema upgrade at start-up: a new pair of embedded databases brought to the current layout,
// and a second start over an up-to-date pair, which only reads the catalogue.
#include "common/estado.h"
#include "data/bd.h"
#include "data/schema/bdversion.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace schema_bench {

namespace {

struct ParDeBancos {
    QTemporaryDir pasta;

    ParDeBancos() {
        QDir().mkpath(pasta.filePath("DATA/BD"));
        crie(pasta.filePath("DATA/BD/PEMUPDV.FDB"));
        crie(pasta.filePath("PEMUPDV_SERVER.FDB"));
        EstadoMain& e = frmMain();
        e.definaPastas(pasta.path());
        e.BancoLocal = ConfigBancoDados();
        e.BancoLocal.Maquina = QStringLiteral("LOCALHOST");
        e.BancoServer = ConfigBancoDados();
        e.BancoServer.Path = pasta.path() + '/';
        e.IntegracaoDotzAtiva = e.IntegracaoScannTechAtiva = true;  // every table of the schema
    }
    static void crie(const QString& arquivo) {
        Conexao c;
        c.BancoDados = arquivo;
        c.crieBanco();
    }
    bool inicie() { return BD().FB_IniciarBancoLocal() && BD().FB_IniciarBancoSERVER(); }
};

void BM_AtualizarEstruturaBancosNovos(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ParDeBancos par;
        if (!par.inicie()) state.SkipWithError("databases did not start");
        state.ResumeTiming();
        benchmark::DoNotOptimize(TBDVersion::AtualizarEstruturaBD());
        state.PauseTiming();
        TBD::libere();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AtualizarEstruturaBancosNovos)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AtualizarEstruturaBancosEmDia(benchmark::State& state) {
    ParDeBancos par;
    if (!par.inicie() || !TBDVersion::AtualizarEstruturaBD()) state.SkipWithError("upgrade failed");
    for (auto _ : state) benchmark::DoNotOptimize(TBDVersion::AtualizarEstruturaBD());
    TBD::libere();
}
BENCHMARK(BM_AtualizarEstruturaBancosEmDia)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace schema_bench
