// The stored coupon list over a CUPOM.DAT of 500 000 records (a year of a busy station, its date
// index beside it): a page move reads one page of records, whatever the file's size; a search
// over a month for its last coupon walks that month's index entries and coupons only.
#include "common/calendario.h"
#include "common/estado.h"
#include "coupon/cupom_registros.h"
#include "data/records/layouts_cupom.h"
#include "fiscal/coupons/lista_cupons.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace cupons_lista_bench {

constexpr int32_t Quantidade = 500000;
int32_t ultimoDeJunho = 0;  // the key of the month's last coupon

// Keys 1..500 000 over 365 days from 01/01/2025, about 1 370 a day.
void prepare() {
    static QTemporaryDir pasta;
    static bool feito = false;
    frmMain().definaPastas(pasta.path());
    if (feito) return;
    feito = true;
    QDir().mkpath(frmMain().PastaPDV);
    QFile dat(ArquivoCupomDAT()), idx(ArquivoCupomIDX());
    dat.open(QIODevice::WriteOnly | QIODevice::Truncate);
    idx.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const int32_t inicio = DataToDiaSerial(QStringLiteral("01/01/2025"));
    QByteArray blocoDat, blocoIdx;
    for (int32_t k = 1; k <= Quantidade; ++k) {
        const int32_t dia = SomeDiasDiaSerial(inicio, int((int64_t(k) * 365) / (Quantidade + 1)));
        RegCupom c;
        c.grave<"INDEXFIELD">(k);
        c.grave<"DATA">(DiaSerialToData(dia));
        c.grave<"HORA">(QStringLiteral("10:00"));
        c.grave<"NUMERO_COO">(k);
        c.grave<"IDCOPIA">(1);
        c.grave<"NUMERO_CCF">(k);
        c.grave<"TOTAL">(Valor::deInteiro(k % 500));
        blocoDat += c.bytes();
        RegCupomIDX e;
        e.grave<"DIA">(dia);
        e.grave<"INDEXFIELD">(k);
        blocoIdx += e.bytes();
        if (DiaSerialToData(dia).endsWith(QLatin1String("/06/2025"))) ultimoDeJunho = k;
        if (k % 10000 == 0) {
            dat.write(blocoDat);
            idx.write(blocoIdx);
            blocoDat.clear();
            blocoIdx.clear();
        }
    }
}

ListaCupons lista() {
    ListaCupons l;
    l.descricaoTurno = [](int32_t) { return QString(); };
    return l;
}

void BM_PaginaDaListaCupons(benchmark::State& estado) {
    prepare();
    ListaCupons l = lista();
    l.PosicioneLista(0);
    int64_t registro = 250000;
    for (auto _ : estado) {
        l.LimpeGrade();
        l.CarregueListaAPartirDe(registro, l.linhasPorPagina);
        registro = (registro + 24) % (Quantidade - 100);
    }
    estado.counters["limite_ms"] = 100;
}
BENCHMARK(BM_PaginaDaListaCupons)->Unit(benchmark::kMillisecond);

void BM_BuscaNoMesListaCupons(benchmark::State& estado) {
    prepare();
    ListaCupons l = lista();
    for (auto _ : estado) {
        l.filtros = FiltrosListaCupom();
        l.filtros.de = QStringLiteral("01/06/2025");
        l.filtros.ate = QStringLiteral("30/06/2025");
        // The month's last coupon: the whole month is walked to find it.
        l.filtros.cupom = QString::number(ultimoDeJunho);
        l.posicoesEncontradas.clear();
        benchmark::DoNotOptimize(l.Aplicar());
    }
    estado.counters["limite_ms"] = 2000;
}
BENCHMARK(BM_BuscaNoMesListaCupons)->Unit(benchmark::kMillisecond);

}  // namespace cupons_lista_bench
