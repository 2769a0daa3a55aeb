// The back office's data update of a large station: 20 000 customers, 5 000 products and 50
// nozzles imported from their export files into the record files, the side files and the indexes
// (the aim is well under 15 s). Beside it its floor: the same export files read and the same
// record files written whole, synced and renamed in place, with nothing else done.
#include "pisos_bench.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_clientes.h"
#include "data/records/layouts_produtos.h"
#include "exchange/importacao_bicos.h"
#include "exchange/importacao_clientes.h"
#include "exchange/importacao_produtos.h"
#include "exchange/retaguarda_simulada.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace atualizacao_bench {

namespace {

constexpr int Clientes = 20000, Produtos = 5000, Bicos = 50;

// The export folder, written once by the simulated back office.
QString exportacao(const QTemporaryDir& pasta) {
    const QString destino = pasta.path() + "/EXPORTACAO/";
    if (QFile::exists(destino + "CLIENTES.PEMU")) return destino;
    CadastrosRetaguarda c;
    for (int i = 1; i <= Clientes; ++i) {
        QStringList l = LinhaClienteNovo(i, 100000 + i, QString("CLIENTE %1").arg(i), "529.982.247-25");
        l[11] = QString("ABC%1").arg(i % 10000, 4, 10, QChar('0'));
        c.clientes.linhas << l;
    }
    for (int i = 1; i <= Produtos; ++i) {
        QStringList l = LinhaProdutoNovo(i, 7890000000000 + i, QString("PRODUTO %1").arg(i), "3,50");
        if (i <= 4) {  // the fuels the nozzles sell
            l[2] = "1";
            l[5] = "1";
            l[6] = l[7] = "5,899";
        }
        c.produtos.linhas << l;
    }
    for (int i = 1; i <= Bicos; ++i)
        c.bicos.linhas << QStringList{QString::number(i), QString::number(i), QString::number(7890000000000 + (i % 4) + 1),
                                      QString("BICO %1").arg(i), "0,000", "1000,000", "999999,000", "", "0" + QString::number(i % 10),
                                      QString::number(i % 4 + 1), "15000,000", "GASOLINA", "GAS", QString::number(i / 4 + 1)};
    GraveExportacao(destino, c, EmpresaExportada());
    return destino;
}

void BM_Atualizacao_ClientesProdutosBicos(benchmark::State& state) {
    QTemporaryDir pasta;
    frmMain().definaPastas(pasta.path());
    QDir().mkpath(frmMain().PastaDados);
    QDir().mkpath(frmMain().PastaPDV);
    const QString origem = exportacao(pasta);
    double valor = 0, piso = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        RelatorioImportacao r;
        const bool ok = ImporteClientes(origem, r).encontrado && ImporteProdutos(origem, r).encontrado &&
                         ImporteBicos(origem, r).encontrado;
        valor = double(t.nsecsElapsed()) / 1e6;
        if (!ok) state.SkipWithError("import failed");

        // The floor: the export files read, the record files written whole, synced and renamed.
        t.restart();
        for (const char* nome : {"CLIENTES.PEMU", "PRODUTOS.PEMU", "BICOS.PEMU"}) {
            QFile f(caminho(origem, nome));
            if (f.open(QIODevice::ReadOnly)) benchmark::DoNotOptimize(f.readAll());
        }
        const QString piso_ = pasta.path() + "/PISO_";
        SubstituaArquivo(piso_ + "C", QByteArray(Clientes * RegCliente::Tamanho, 'c'));
        SubstituaArquivo(piso_ + "P", QByteArray(Produtos * RegProduto::Tamanho, 'p'));
        SubstituaArquivo(piso_ + "B", QByteArray(Bicos * RegBico::Tamanho, 'b'));
        piso = double(t.nsecsElapsed()) / 1e6;
    }
    RelateRazao(state, valor, piso);
}
BENCHMARK(BM_Atualizacao_ClientesProdutosBicos)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

}  // namespace atualizacao_bench
