// The tank gauge: eight tanks measured one after the other through the link against the
// simulated module (the closing's run without its pauses), and the strip's refresh as the sales
// screen's thread sees it: the request handed to the link's thread and the answer shown.
#include "apoio_bench.h"
#include "common/campos.h"
#include "pumps/tanks/estoque_tanques_tela.h"
#include "server/links/medidor/ligacao_medidor.h"
#include "pumps/tanks/medicao_automatica.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cstdlib>

#include <benchmark/benchmark.h>

namespace tanques_bench {

namespace {

constexpr int Tanques = 8;

// The module, started once for the whole run, with eight tanks.
bool modulo() {
    static QTemporaryDir pasta;
    static QProcess processo;
    static const bool pronto = [] {
        AplicacaoBench();
        const QString dir = pasta.path() + "/MEDIDOR/";
        QDir().mkpath(dir);
        QFile f(dir + "TANQUES.TXT");
        if (!f.open(QIODevice::WriteOnly)) return false;
        for (int t = 1; t <= Tanques; ++t) f.write(QByteArray::number(t) + "|" + QByteArray::number(1000 * t) + "|30000|\n");
        f.close();
        processo.start(QString::fromUtf8(PDV_MEDIDOR_SIMULADO), {"--pasta", dir, "--porta", "0"});
        if (!processo.waitForStarted(5000)) return false;
        // The link and the module end before the statics they use.
        std::atexit([] {
            TfrmTCP_MedicaoTanques::Finalize();
            processo.kill();
            processo.waitForFinished(5000);
        });
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(dir + "PORTA.TXT") && t.elapsed() < 10000) QThread::msleep(20);
        QFile p(dir + "PORTA.TXT");
        if (!p.open(QIODevice::ReadOnly)) return false;
        configMedidor().Ativa = true;
        configMedidor().ExibirEstoque = true;
        configMedidor().Endereco = "127.0.0.1";
        configMedidor().Porta = p.readAll().toInt();
        return TfrmTCP_MedicaoTanques::Conecte();
    }();
    return pronto;
}

void BM_OitoTanquesMedidos(benchmark::State& estado) {
    if (!modulo()) {
        estado.SkipWithError("simulated tank gauge not started");
        return;
    }
    for (auto _ : estado) {
        MedicaoTanquesExecutando m;
        for (int t = 1; t <= Tanques; ++t) m.ListaTanques << QString::number(t);
        m.pausa = {};
        m.ExecuteMedicoes();
        if (m.TanquesLidos != Tanques) estado.SkipWithError("a tank was not read");
    }
}
BENCHMARK(BM_OitoTanquesMedidos)->Unit(benchmark::kMillisecond);

// The longest time the screen's thread is held by one refresh of the strip.
void BM_FaixaNaoPrendeATela(benchmark::State& estado) {
    if (!modulo()) {
        estado.SkipWithError("simulated tank gauge not started");
        return;
    }
    QObject contexto;
    for (auto _ : estado) {
        EstoqueTanquesTela tela;
        tela.capacidade = [](int32_t) { return Valor::deInteiro(30000); };
        bool pronto = false;
        double maior = 0;
        auto inicio = std::chrono::steady_clock::now();
        TfrmTCP_MedicaoTanques::UltimaMedicaoCadaTanqueDepois(&contexto, [&](bool c, int r, const QStringList& l) {
            const auto a = std::chrono::steady_clock::now();
            tela.RecebaUltimaMedicao(c, r, l);
            maior = std::max(maior, std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
            pronto = true;
        });
        maior = std::max(maior, std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
        while (!pronto) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        estado.SetIterationTime(maior);
    }
}
BENCHMARK(BM_FaixaNaoPrendeATela)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tanques_bench
