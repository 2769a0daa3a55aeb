// The exports taken without the operator. Checking a manifest of the 26 known export files, 50 MB
// in all (aim: under 1 s), beside its floor: the same bytes read. The idle watch of one tick of
// the sales screen's clock while nothing is new, the share folder's marker and a cloud package
// already taken, with 400 files in the share folder (aim: under 5 ms), beside its floor: a look at the same names and the same bytes
// of the cloud manifest read.
#include "pisos_bench.h"

#include "cash/exportacao/historico_caixas.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "exchange/manifesto_exportacao.h"
#include "exchange/sincronia_exportacao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace sincronia_bench {

namespace {

constexpr qint64 TotalBytes = 50LL << 20;

void grave(const QString& arquivo, const QByteArray& bytes) {
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

void BM_Sincronia_Manifesto26Arquivos50MB(benchmark::State& state) {
    QTemporaryDir pasta;
    const QString origem = pasta.path() + "/SHARE/";
    QDir().mkpath(origem);
    QStringList nomes;
    const qint64 porArquivo = TotalBytes / ArquivosManifesto().size();
    int i = 0;
    for (const QString& n : ArquivosManifesto()) {
        QByteArray bytes(porArquivo, Qt::Uninitialized);
        for (qint64 j = 0; j < porArquivo; ++j) bytes[j] = char((j * 31 + i) & 0xFF);
        grave(origem + n + ".PEMU", bytes);
        nomes << n + ".PEMU";
        ++i;
    }
    GraveManifestoExportacao(origem, "ATUALIZA.CAD", nomes);
    double valor = 0, piso = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!ValideManifestoExportacao(origem, "ATUALIZA.CAD")) state.SkipWithError("manifest refused");
        valor = double(t.nsecsElapsed()) / 1e6;
        // The floor: the same bytes read.
        t.restart();
        for (const QString& n : nomes) {
            QFile f(origem + n);
            if (f.open(QIODevice::ReadOnly)) benchmark::DoNotOptimize(f.readAll());
        }
        piso = double(t.nsecsElapsed()) / 1e6;
    }
    RelateRazao(state, valor, piso);
}
BENCHMARK(BM_Sincronia_Manifesto26Arquivos50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Sincronia_VigiaOciosa(benchmark::State& state) {
    QTemporaryDir pasta;
    EstadoMain& e = frmMain();
    e.definaPastas(pasta.path());
    QDir().mkpath(e.PastaShare);
    QDir().mkpath(e.PastaTemp);
    grave(caminho(e.PastaDados, "PRODUTOS.DAT"), QByteArray(4096, 'p'));
    // A share folder as a station's looks: the back office's files and the shift exports waiting.
    for (int i = 0; i < 400; ++i) grave(e.PastaShare + QString("EXCAIXA_%1.PEMU").arg(i), QByteArray(2048, 'x'));
    const QString nuvem = pasta.path() + "/Dropbox";
    QDir().mkpath(nuvem);
    configExportacaoCaixa().SincronizarPastaNuvem = true;
    configExportacaoCaixa().PastaNuvem = nuvem;
    const QString pacote = PastaSincronizacaoCaixas();
    QDir().mkpath(pacote);
    // A package of the 26 files already taken: its receipt holds the manifest's digest.
    QStringList linhas;
    for (const QString& n : ArquivosManifesto()) linhas << n + ".PEMU" + DelimitadorCampos + QString(32, 'A');
    linhas << "FIM";
    grave(pacote + "DROPBOX.CAD", linhas.join("\r\n").toLatin1());
    grave(pacote + "DROPBOX.OK", (DigestoArquivo(pacote + "DROPBOX.CAD") + "\r\nFIM\r\n").toLatin1());
    int importacoes = 0;
    const ExecucaoSincronia conte = [&](const QString&) { return ++importacoes > 0; };
    double valor = 0, piso = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        SincronizeEntreVendas({}, conte);
        valor = double(t.nsecsElapsed()) / 1e6;
        // The floor: the same names looked at, the cloud manifest and its receipt read.
        t.restart();
        benchmark::DoNotOptimize(QFileInfo::exists(pacote + "DROPBOX.CAD"));
        benchmark::DoNotOptimize(QFileInfo::exists(caminho(e.PastaDados, "PRODUTOS.DAT")));
        benchmark::DoNotOptimize(QFileInfo::exists(e.PastaShare + "ATUALIZA.CAD"));
        for (const char* n : {"DROPBOX.CAD", "DROPBOX.OK"}) {
            QFile f(pacote + n);
            if (f.open(QIODevice::ReadOnly)) benchmark::DoNotOptimize(f.readAll());
        }
        piso = double(t.nsecsElapsed()) / 1e6;
    }
    if (importacoes != 0) state.SkipWithError("an idle tick imported");
    configExportacaoCaixa() = {};
    RelateRazao(state, valor, piso);
}
BENCHMARK(BM_Sincronia_VigiaOciosa)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

}  // namespace sincronia_bench
