// An item sold through the drivers of models 23 and 25 and, beside each, the same item given
// straight to the driver's library stand-in: the difference is what the driver adds to a printer
// operation (at most 5 ms).
#include "apoio_bench.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/operador.h"
#include "printers/configuracao_ecf.h"
#include "printers/convecf.h"
#include "printers/ecf_epson_tmt81fbii.h"
#include "printers/ecf_sweda_st100.h"
#include "printers/impfiscal.h"
#include "printers/interface_epson.h"
#include "printers/simulador/ecf_simulado.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace drivers_ecf_bench {

namespace {

// A station folder of its own with the simulated printer named in its settings, on one model.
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
        instaleBibliotecaEpsonFiscal(nullptr);
        instaleBibliotecaConvECF(nullptr);
        instaleDriverECF(23, &DriverSwedaST100());
        instaleDriverECF(25, &DriverEpsonTMT81FBII());
        QString r;
        ImpFiscal_LeAliquotas(1, r);
    }
    ~Estacao() {
        instaleDriverECF(23, nullptr);
        instaleDriverECF(25, nullptr);
        instaleBibliotecaEpsonFiscal(nullptr);
        instaleBibliotecaConvECF(nullptr);
        frmMain().ModeloECF = 0;
        frmMain().PortaECF = 0;
        frmMain().PortaECFAberta = false;
    }

private:
    QTemporaryDir dir_;
};

// Items in coupons of 50, the coupon changed outside the timing.
template <class Venda>
void vendaItens(benchmark::State& state, Venda venda) {
    QString r;
    int itens = 0;
    for (auto _ : state) {
        if (itens++ % 50 == 0) {
            state.PauseTiming();
            if (itens > 1) ImpFiscal_CancelaCupom(1, false, r);
            ImpFiscal_AbreCupom(1, {}, {}, {}, r);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(venda());
    }
    ImpFiscal_CancelaCupom(1, false, r);
}

}  // namespace

static void BM_ItemEpsonPeloDriver(benchmark::State& state) {
    Estacao e(25);
    QString r;
    vendaItens(state, [&] { return ImpFiscal_VendeItem(1, "7891000100103", "REFRIGERANTE", "T1", "1", "7,50", "UN", "0,00", "0,00", 0, r); });
}
BENCHMARK(BM_ItemEpsonPeloDriver)->Unit(benchmark::kMicrosecond);

static void BM_ItemEpsonNaBiblioteca(benchmark::State& state) {
    Estacao e(25);
    vendaItens(state, [] {
        return bibliotecaEpsonFiscal()->EPSON_Fiscal_Vender_Item("7891000100103", "REFRIGERANTE", "1000", 3, "", "7500", 3,
                                                                 "T1", 2);
    });
}
BENCHMARK(BM_ItemEpsonNaBiblioteca)->Unit(benchmark::kMicrosecond);

static void BM_ItemSwedaPeloDriver(benchmark::State& state) {
    Estacao e(23);
    QString r;
    vendaItens(state, [&] { return ImpFiscal_VendeItem(1, "7891000100103", "REFRIGERANTE", "18,00", "1", "7,50", "UN", "0,00", "0,00", 0, r); });
}
BENCHMARK(BM_ItemSwedaPeloDriver)->Unit(benchmark::kMicrosecond);

static void BM_ItemSwedaNaBiblioteca(benchmark::State& state) {
    Estacao e(23);
    vendaItens(state, [] {
        return bibliotecaConvECF()->ECF_VendeItem("7891000100103", "REFRIGERANTE", "18,00", "F", "1,000", 3, "7,500", "$", "0,00");
    });
}
BENCHMARK(BM_ItemSwedaNaBiblioteca)->Unit(benchmark::kMicrosecond);

}  // namespace drivers_ecf_bench
