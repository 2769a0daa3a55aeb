// The pending-fuelings list of a large forecourt: 200 fuelings waiting on 32 nozzles in the
// automation database (embedded), read into the nozzle panel's buffer and written into the
// list, as the panel's tick does after a change; and the tick when nothing changed.
#include "apoio_bench.h"
#include "common/estado.h"
#include "data/automacao/simulador_automacao.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "pumps/lista_abastecimentos.h"
#include "pumps/painel_bicos.h"
#include "registry/nozzles/bicos.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace abastecimentos_bench {

namespace {

constexpr int Bicos = 32, Pendentes = 200;

// The station, made once: the nozzles and the fuelings the simulated module recorded.
bool estacao() {
    static QTemporaryDir pasta;
    static const bool pronta = [] {
        // A notice (a failed settlement of a duplicate) is answered at once.
        AplicacaoBench();
        static OperadorAutomatico operador;
        instaleOperador(&operador);
        EstadoMain& e = frmMain();
        e.definaPastas(pasta.path());
        QDir().mkpath(e.PastaDados);
        for (int b = 1; b <= Bicos; ++b) {
            RegBico r;
            r.grave<"INDEXFIELD">(b);
            r.grave<"CodigoVenda">(b);
            r.grave<"Identificacao">(QStringLiteral("BICO %1").arg(b));
            r.grave<"SiglaTanque">(QStringLiteral("GAS"));
            r.grave<"Hexa">(QStringLiteral("%1").arg(b, 2, 16, QChar('0')).toUpper());
            r.grave<"ValorExportado1">(Valor::deInteiro(-10000));
            if (GraveBico(r) != 0) return false;
        }
        const QString banco = pasta.path() + "/QEVO/AUTOMACAO/DATA/PEMUDB_AUT.FDB";
        SimuladorAutomacao sim;
        if (!sim.abra(banco, "SYSDBA", {})) return false;
        for (int i = 0; i < Pendentes; ++i)
            if (sim.abasteca({QStringLiteral("%1").arg(i % Bicos + 1, 2, 16, QChar('0')).toUpper(),
                              Valor::deInteiro(10 + i % 30), Valor::deBruto(57990), i % 5})
                <= 0)
                return false;
        e.BancoAut.Path = pasta.path() + "/QEVO";
        e.Config.LeituraBombasAtiva = true;
        return BD().FB_IniciarBancoAUT(false);
    }();
    return pronta;
}

// The panel with its list over the station's nozzles.
struct Painel {
    PainelBicos painel;
    ListaAbastecimentos lista;
    Painel() {
        painel.lista = &lista;
        painel.CarregueBicos();
    }
};

void BM_ListaAbastecimentos_Recarga(benchmark::State& state) {
    if (!estacao()) return state.SkipWithError("station not made");
    Painel p;
    PainelBicos& painel = p.painel;
    ListaAbastecimentos& lista = p.lista;
    for (auto _ : state) {
        painel.SoliciteRecarga();
        painel.FB_RefreshInfo();
        painel.AtualizeListaAbastecimentos(true);
        benchmark::DoNotOptimize(lista.linhas.size());
    }
    if (lista.linhas.size() != Pendentes) state.SkipWithError("the list does not hold every fueling");
}
BENCHMARK(BM_ListaAbastecimentos_Recarga)->Unit(benchmark::kMillisecond);

void BM_ListaAbastecimentos_TickSemAlteracao(benchmark::State& state) {
    if (!estacao()) return state.SkipWithError("station not made");
    Painel p;
    p.painel.FB_RefreshInfo();
    for (auto _ : state) p.painel.TimerAtualizacaoTimer();
}
BENCHMARK(BM_ListaAbastecimentos_TickSemAlteracao)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace abastecimentos_bench
