// A management report of 100 lines through the Daruma FS345 and FS-600, Itautec 1EII, Schalter and
// Sweda V1.0 and V0.3 drivers (the older Sweda ones with the second's wait before the close that
// the printers need) and, beside the Daruma ones, the same blocks given straight to the library stand-in: the
// stand-in's own time is the floor, the difference what the driver adds (the whole report well
// under 2 s).
#include "apoio_bench.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/operador.h"
#include "printers/configuracao_ecf.h"
#include "printers/daruma32.h"
#include "printers/ecf_daruma_fs345.h"
#include "printers/ecf_daruma_fs600.h"
#include "printers/ecf_itautec_1eii.h"
#include "printers/ecf_schalter_v3.h"
#include "printers/ecf_sweda_v100.h"
#include "printers/swecf.h"
#include "printers/dll32phi.h"
#include "printers/ecfapi.h"
#include "printers/impfiscal.h"
#include "printers/simulador/ecf_simulado.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace relatorio_drivers_antigos_bench {

namespace {

class Estacao {
public:
    explicit Estacao(uint16_t modelo) {
        AplicacaoBench();
        static OperadorAutomatico operador;
        instaleOperador(&operador);
        frmMain().definaPastas(dir_.path());
        QFile ini(caminho(dir_.path(), "CONFIG.INI"));
        if (ini.open(QIODevice::WriteOnly)) ini.write("[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n");
        ini.close();
        ECFSimulado(PastaECFSimulado()).programaAliquota(Valor::deInteiro(18), false);
        frmMain().ModeloECF = int16_t(modelo);
        frmMain().PortaECF = 1;
        frmMain().PortaECFAberta = false;
        instaleBibliotecaDaruma32(nullptr);
        instaleDriverECF(8, &DriverDarumaFS345());
        instaleDriverECF(15, &DriverDarumaFS600());
        instaleBibliotecaECFAPI(nullptr);
        instaleBibliotecaSchalter(nullptr);
        instaleDriverECF(10, &DriverItautec1EII());
        instaleDriverECF(12, &DriverSchalterV3());
        instaleBibliotecaSwecf(nullptr);
        instaleDriverECF(2, &DriverSwedaV100());
        instaleDriverECF(5, &DriverSwedaV03());
    }
    ~Estacao() {
        instaleDriverECF(8, nullptr);
        instaleDriverECF(15, nullptr);
        instaleDriverECF(10, nullptr);
        instaleDriverECF(12, nullptr);
        instaleDriverECF(2, nullptr);
        instaleDriverECF(5, nullptr);
        instaleBibliotecaSwecf(nullptr);
        instaleBibliotecaDaruma32(nullptr);
        instaleBibliotecaECFAPI(nullptr);
        instaleBibliotecaSchalter(nullptr);
        frmMain().ModeloECF = 0;
        frmMain().PortaECF = 0;
        frmMain().PortaECFAberta = false;
    }

private:
    QTemporaryDir dir_;
};

QStringList linhas() {
    QStringList l;
    for (int i = 1; i <= 100; ++i) l << QStringLiteral("PRODUTO %1 .......................... %2,00").arg(i, 3, 10, QChar('0')).arg(i);
    return l;
}

void relatorioPeloDriver(benchmark::State& state, uint16_t modelo) {
    Estacao e(modelo);
    const QStringList l = linhas();
    QString r;
    for (auto _ : state) benchmark::DoNotOptimize(ImprimaRelatorioGerencial(1, l, 1, r));
}

// The blocks of twelve 48-column lines the drivers send, straight to the stand-in.
void relatorioNaBiblioteca(benchmark::State& state, bool fs600) {
    Estacao e(fs600 ? 15 : 8);
    QStringList blocos;
    const QStringList l = linhas();
    for (qsizetype i = 0; i < l.size(); i += 12) {
        QString bloco;
        for (qsizetype j = i; j < qMin(i + 12, l.size()); ++j) bloco += l[j].leftJustified(48, ' ', true);
        blocos << bloco;
    }
    for (auto _ : state) {
        BibliotecaDaruma32* b = bibliotecaDaruma32();
        b->Daruma_FI_AbreRelatorioGerencial();
        for (const QString& bloco : blocos)
            benchmark::DoNotOptimize(fs600 ? b->Daruma_FI_RelatorioGerencial(bloco) : b->Daruma_FI_EnviarTextoCNF(bloco));
        b->Daruma_FI_FechaRelatorioGerencial();
    }
}

}  // namespace

static void BM_RelatorioDarumaFS345PeloDriver(benchmark::State& state) { relatorioPeloDriver(state, 8); }
BENCHMARK(BM_RelatorioDarumaFS345PeloDriver)->Unit(benchmark::kMillisecond);

static void BM_RelatorioDarumaFS345NaBiblioteca(benchmark::State& state) { relatorioNaBiblioteca(state, false); }
BENCHMARK(BM_RelatorioDarumaFS345NaBiblioteca)->Unit(benchmark::kMillisecond);

static void BM_RelatorioDarumaFS600PeloDriver(benchmark::State& state) { relatorioPeloDriver(state, 15); }
BENCHMARK(BM_RelatorioDarumaFS600PeloDriver)->Unit(benchmark::kMillisecond);

static void BM_RelatorioDarumaFS600NaBiblioteca(benchmark::State& state) { relatorioNaBiblioteca(state, true); }
BENCHMARK(BM_RelatorioDarumaFS600NaBiblioteca)->Unit(benchmark::kMillisecond);

static void BM_RelatorioItautec1EIIPeloDriver(benchmark::State& state) { relatorioPeloDriver(state, 10); }
BENCHMARK(BM_RelatorioItautec1EIIPeloDriver)->Unit(benchmark::kMillisecond);

static void BM_RelatorioSchalterPeloDriver(benchmark::State& state) { relatorioPeloDriver(state, 12); }
BENCHMARK(BM_RelatorioSchalterPeloDriver)->Unit(benchmark::kMillisecond);

static void BM_RelatorioSwedaV100PeloDriver(benchmark::State& state) { relatorioPeloDriver(state, 2); }
BENCHMARK(BM_RelatorioSwedaV100PeloDriver)->Unit(benchmark::kMillisecond);

static void BM_RelatorioSwedaV03PeloDriver(benchmark::State& state) { relatorioPeloDriver(state, 5); }
BENCHMARK(BM_RelatorioSwedaV03PeloDriver)->Unit(benchmark::kMillisecond);

}  // namespace relatorio_drivers_antigos_bench
