// Sorted lists and sorted index files compare texts all the time; export and legal files sort
// thousands of lines by fields.
#include "common/campos.h"
#include "common/ordenacao.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

namespace ordenacao_bench {

namespace {

// Lines like the ones the exports sort: a name, a signed integer and an amount.
QStringList linhasDeExportacao(int quantidade) {
    static const char16_t* nomes[] = {u"Gasolina comum", u"ÓLEO DIESEL S10", u"Etanol", u"Água mineral",
                                      u"arla 32", u"Café expresso", u"ÁLCOOL"};
    QStringList linhas;
    uint32_t semente = 12345;
    for (int i = 0; i < quantidade; ++i) {
        semente = semente * 1103515245u + 12345u;
        const int n = int(semente >> 8);
        linhas.append(JunteCamposDelimitados(
            DelimitadorCampos,
            {QString::fromUtf16(nomes[n % 7]), QString::number(n % 2001 - 1000),
             QString::number(n % 100000) + ',' + QString::number(n % 100).rightJustified(2, u'0')}));
    }
    return linhas;
}

void BM_Sort_TXTFile(benchmark::State& state) {
    const QStringList linhas = linhasDeExportacao(int(state.range(0)));
    for (auto _ : state) {
        QStringList lista = linhas;
        Sort_TXTFile(DelimitadorCampos, lista, QStringLiteral("0S,1,2"), true, 30, 8);
        benchmark::DoNotOptimize(lista);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sort_TXTFile)->Arg(1000)->Arg(10000);

void BM_ComparaTextos(benchmark::State& state) {
    const QStringList textos = {QStringLiteral("JOSÉ DA SILVA"), QStringLiteral("José da Silva Filho"),
                                QStringLiteral("JOAO PEREIRA"), QStringLiteral("Ação Comércio Ltda")};
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComparaTextos(textos[i], textos[(i + 1) % textos.size()]));
        if (++i == textos.size()) i = 0;
    }
}
BENCHMARK(BM_ComparaTextos);

}  // namespace

}  // namespace ordenacao_bench
