// One item sold through the printer layer: to the simulated printer in-process (model 11) and
// over the serial line to its program (model 1), and the layer's own cost with libraries that
// answer at once.
#include "apoio_bench.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/impfiscal.h"
#include "printers/mp20fi.h"

#include <benchmark/benchmark.h>

#include "common/operador.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace impressora_fiscal_bench {

namespace {

void aplicacao() {
    AplicacaoBench();
    static OperadorAutomatico operador;
    instaleOperador(&operador);
}

// A station folder of its own with the simulated printer named in its settings.
class Estacao {
public:
    explicit Estacao(uint16_t modelo) {
        aplicacao();
        frmMain().definaPastas(dir_.path());
        ImpressoraSimuladaBench(dir_.path(), int16_t(modelo));
    }
    ~Estacao() {
        ImpFiscal_FechaPorta();
        DescarteBemaFI32Simulada();
        frmMain().ModeloECF = 0;
        frmMain().PortaECF = 0;
        frmMain().PortaECFAberta = false;
    }

private:
    QTemporaryDir dir_;
};

uint16_t vendaUmItem() {
    QString r;
    return ImpFiscal_VendeItemDepartamento(1, "7891000100103", "REFRIGERANTE 2L", "01", "1", false, "7,50", "UN", "0,00",
                                           false, "0,00", "0,00", 0, r);
}

// Sells items in coupons of 50, the coupon changed outside the timing.
void vendaItens(benchmark::State& state) {
    QString r;
    int itens = 0;
    for (auto _ : state) {
        if (itens++ % 50 == 0) {
            state.PauseTiming();
            if (itens > 1) ImpFiscal_CancelaCupom(1, false, r);
            ImpFiscal_AbreCupom(1, {}, {}, {}, r);
            state.ResumeTiming();
        }
        if (vendaUmItem() != 0) state.SkipWithError("item refused");
    }
}

void BM_ItemModelo11EmProcesso(benchmark::State& state) {
    Estacao estacao(11);
    vendaItens(state);
}
BENCHMARK(BM_ItemModelo11EmProcesso)->Unit(benchmark::kMicrosecond);

void BM_ItemModelo1Serial(benchmark::State& state) {
    Estacao estacao(1);
    QProcess programa;
    const QString porta = caminho(PastaECFSimulado(), "COM1");
    programa.start(QStringLiteral(PDV_ECF_SIMULADOR), {"--pasta", PastaECFSimulado(), "--porta", porta});
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(porta) && t.elapsed() < 5000) QThread::msleep(2);
    vendaItens(state);
    ImpFiscal_FechaPorta();
    programa.terminate();
    programa.waitForFinished(5000);
}
BENCHMARK(BM_ItemModelo1Serial)->Unit(benchmark::kMicrosecond);

// The library answers at once: what is left is the layer's own work.
class BemaFI32Imediata final : public BemaFI32Simulada {
public:
    using BemaFI32Simulada::BemaFI32Simulada;
    int VendeItemDepartamento(const QString&, const QString&, const QString&, const QString&, const QString&,
                              const QString&, const QString&, const QString&, const QString&) override {
        return 1;
    }
    int RetornoImpressoraMFD(int& ack, int& st1, int& st2, int& st3) override {
        ack = 6;
        st1 = st2 = st3 = 0;
        return 1;
    }
};

void BM_ItemModelo11SoCamada(benchmark::State& state) {
    Estacao estacao(11);
    BemaFI32Imediata biblioteca(PastaECFSimulado());
    instaleBemaFI32(&biblioteca);
    for (auto _ : state)
        if (vendaUmItem() != 0) state.SkipWithError("item refused");
    instaleBemaFI32(nullptr);
}
BENCHMARK(BM_ItemModelo11SoCamada)->Unit(benchmark::kMicrosecond);

// The MP-20 FI library taking the command at once with nothing to report: it leaves no status
// file (what the library writes is its own cost), so what is measured is the layer's part of the
// reply-file protocol, the confirming status query included.
class MP20Imediata final : public BibliotecaMP20FI {
public:
    int IniPortaStr(const QString&) override { return 1; }
    int FormataTX(const QString&) override { return 0; }
    int FechaPorta() override { return 1; }
};

void BM_ItemModelo1SoCamada(benchmark::State& state) {
    Estacao estacao(1);
    MP20Imediata biblioteca;
    instaleMP20FI(&biblioteca);
    for (auto _ : state)
        if (vendaUmItem() != 0) state.SkipWithError("item refused");
    instaleMP20FI(nullptr);
}
BENCHMARK(BM_ItemModelo1SoCamada)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace impressora_fiscal_bench
