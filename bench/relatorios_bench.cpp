// The period reports on a station of 100 000 stored coupons (1 000 a day for 100 days, three
// items each): the period sales summary and the period collection over the whole of them, each
// beside the plain reads of the same index entries, headers and items (the floor).
#include "apoio_bench.h"
#include "pisos_bench.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "coupon/cupom_registros.h"
#include "data/records/arquivo_registros.h"
#include "reports/resumo_vendas_periodo.h"
#include "reports/vendas_periodo.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace relatorios_bench {

namespace {

constexpr int32_t CuponsPorDia = 1000;
constexpr int32_t Dias = 100;
constexpr int32_t ItensPorCupom = 3;
const int32_t PrimeiroDia = DataToDiaSerial(QStringLiteral("01/01/2024"));

struct Estacao {
    QTemporaryDir pasta;
    bool pronta = false;

    Estacao() {
        frmMain().definaPastas(pasta.path());
        QDir().mkpath(frmMain().PastaPDV);
        QDir().mkpath(frmMain().PastaDados);
        QDir().mkpath(frmMain().PastaTemp);
        pronta = graveCupons();
    }

    static bool grave(const QString& nome, int tamanho, const QByteArray& bytes) {
        auto a = AcessoArquivosSistema().crieNovo(nome, tamanho);
        return a && a->grave(bytes.constData(), bytes.size() / tamanho) && a->sincronize();
    }

    bool graveCupons() {
        QByteArray cab, itens, idx;
        int32_t chave = 0;
        for (int32_t d = 0; d < Dias; ++d) {
            const int32_t dia = SomeDiasDiaSerial(PrimeiroDia, d);
            const QString data = DiaSerialToData(dia);
            for (int32_t c = 0; c < CuponsPorDia; ++c) {
                ++chave;
                RegCupom r;
                r.grave<"INDEXFIELD">(chave);
                r.grave<"DATA">(data);
                r.grave<"NUMERO_COO">(chave);
                r.grave<"IDCOPIA">(1);
                r.grave<"DESCACRES">(c % 3 == 0 ? Valor::deBruto(-15000) : Valor());
                r.grave<"CANCELADO">(c % 50 == 0);
                r.grave<"TOTAL">(Valor::deInteiro(30));
                cab += r.bytes();
                RegCupomIDX e;
                e.grave<"DIA">(dia);
                e.grave<"INDEXFIELD">(chave);
                idx += e.bytes();
                for (int i = 1; i <= ItensPorCupom; ++i) {
                    RegCupomProduto p;
                    p.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
                    p.grave<"NUMERO_ITEM">(i);
                    p.grave<"TIPOITEM">(uint16_t(i - 1));
                    p.grave<"PRODUTO_COD">(1 + (chave * 7 + i) % 300);
                    p.grave<"PRODUTO_DESC">(QStringLiteral("PRODUTO %1").arg(1 + (chave * 7 + i) % 300));
                    p.grave<"PRODUTO_FIGURACAO">(QStringLiteral("PRODUTO %1").arg(1 + (chave * 7 + i) % 300));
                    p.grave<"ALIQUOTA_ICMS">(Valor::deInteiro(i == 3 ? 999 : 6 + i * 6));
                    p.grave<"QUANTIDADE">(Valor::deInteiro(1));
                    p.grave<"PRECO_VENDA">(Valor::deInteiro(10));
                    p.grave<"TOTAL">(Valor::deInteiro(10));
                    itens += p.bytes();
                }
            }
        }
        return grave(ArquivoCupomDAT(), RegCupom::Tamanho, cab) &&
               grave(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, itens) &&
               grave(ArquivoCupomIDX(), RegCupomIDX::Tamanho, idx);
    }
};

Estacao& estacao() {
    static Estacao e;
    return e;
}

// The floor: every index entry, header and item of the period read where it lies, one pread each.
double leituraNua() {
    QElapsedTimer t;
    t.start();
    const struct {
        QString nome;
        int tamanho;
        int64_t quantidade;
    } arquivos[] = {{ArquivoCupomIDX(), RegCupomIDX::Tamanho, int64_t(Dias) * CuponsPorDia},
                    {ArquivoCupomDAT(), RegCupom::Tamanho, int64_t(Dias) * CuponsPorDia},
                    {ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, int64_t(Dias) * CuponsPorDia * ItensPorCupom}};
    for (const auto& a : arquivos) {
        const int fd = ::open(QFile::encodeName(a.nome).constData(), O_RDONLY);
        std::vector<char> buffer(static_cast<size_t>(a.tamanho));
        for (int64_t p = 0; p < a.quantidade; ++p)
            benchmark::DoNotOptimize(::pread(fd, buffer.data(), size_t(a.tamanho), p * a.tamanho));
        ::close(fd);
    }
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_ResumoVendasPeriodo100000Cupons(benchmark::State& state) {
    Estacao& e = estacao();
    if (!e.pronta) {
        state.SkipWithError("station not written");
        return;
    }
    OperadorAutomatico operador;
    instaleOperador(&operador);
    std::vector<double> ms, pisoMs;
    const QString de = DiaSerialToData(PrimeiroDia), ate = DiaSerialToData(SomeDiasDiaSerial(PrimeiroDia, Dias - 1));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const QStringList linhas = MonteResumoVendasPeriodo(de, ate, 0, 0, true, 1, 48);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (linhas.isEmpty()) {
            state.SkipWithError("summary empty");
            break;
        }
        pisoMs.push_back(leituraNua());
    }
    instaleOperador(nullptr);
    RelateRazao(state, PercentilMs(ms, 0.5), PercentilMs(pisoMs, 0.5));
}
BENCHMARK(BM_ResumoVendasPeriodo100000Cupons)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ColetaVendasPeriodo100000Cupons(benchmark::State& state) {
    Estacao& e = estacao();
    if (!e.pronta) {
        state.SkipWithError("station not written");
        return;
    }
    OperadorAutomatico operador;
    instaleOperador(&operador);
    std::vector<double> ms, pisoMs;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QStringList lista;
        ReturnVendasPeriodo(lista, PrimeiroDia, SomeDiasDiaSerial(PrimeiroDia, Dias - 1), 0, 0, 0);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (lista.size() != Dias * CuponsPorDia * ItensPorCupom) {
            state.SkipWithError("collection incomplete");
            break;
        }
        pisoMs.push_back(leituraNua());
    }
    instaleOperador(nullptr);
    RelateRazao(state, PercentilMs(ms, 0.5), PercentilMs(pisoMs, 0.5));
}
BENCHMARK(BM_ColetaVendasPeriodo100000Cupons)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

}  // namespace relatorios_bench
