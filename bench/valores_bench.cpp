// The money and integer readers and writers run on every record, screen and file line.
#include "common/valores.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

namespace valores_bench {

namespace {

const QStringList& textosDeValor() {
    static const QStringList textos = {"12,50",  "1.234,56", " 0,99 ", "7",          "-3,5",
                                       "00012,5", "",         "abc",    "5899,0000", "49,9999"};
    return textos;
}

// Reads the texts in turn, so the branch predictor does not learn a single one.
template <typename Leitor>
void leiaEmRodizio(benchmark::State& state, const QStringList& textos, Leitor leitor) {
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(leitor(textos[i]));
        if (++i == textos.size()) i = 0;
    }
}

void BM_TextoToValor(benchmark::State& state) {
    leiaEmRodizio(state, textosDeValor(), [](const QString& t) { return TextoToValor(t); });
}
BENCHMARK(BM_TextoToValor);

void BM_TextoToValor4Dec(benchmark::State& state) {
    leiaEmRodizio(state, textosDeValor(), [](const QString& t) { return TextoToValor4Dec(t); });
}
BENCHMARK(BM_TextoToValor4Dec);

void BM_ValorToTexto(benchmark::State& state) {
    const Valor valores[] = {Valor::deBruto(12'5000), Valor::deBruto(1234'5600), Valor::deBruto(-3'5000),
                             Valor::deBruto(0), Valor::deBruto(987654'3210)};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ValorToTexto(valores[i]));
        if (++i == std::size(valores)) i = 0;
    }
}
BENCHMARK(BM_ValorToTexto);

void BM_TextoToInteiro(benchmark::State& state) {
    static const QStringList textos = {"12", "0012", "2147483647", "-15", "", "abc", "1001", "7"};
    leiaEmRodizio(state, textos, [](const QString& t) { return TextoToInteiro(t); });
}
BENCHMARK(BM_TextoToInteiro);

}  // namespace

}  // namespace valores_bench
