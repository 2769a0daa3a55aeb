// The Z register on a station of 200 000 stored coupons (2 000 a day, three items each on the day
// totalled) and ten years of Z records: the totalling of one ECF day, and the register's first
// page (the last 21 days with the selected day's lines). Each beside the plain reads of the same
// records from the same files (the floor).
#include "apoio_bench.h"
#include "pisos_bench.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "coupon/cupom_registros.h"
#include "data/records/arquivo_registros.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "fiscal/zreduction/reducaoz_main.h"
#include "fiscal/zreduction/totalizacao_cupons.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace reducaoz_bench {

namespace {

constexpr int32_t CuponsPorDia = 2000;
constexpr int32_t Dias = 100;
constexpr int32_t DiasZ = 3650;
const int32_t PrimeiroDia = DataToDiaSerial(QStringLiteral("01/01/2024"));

struct Estacao {
    QTemporaryDir pasta;
    int32_t diaTotalizado = 0;
    bool pronta = false;

    Estacao() {
        frmMain().definaPastas(pasta.path());
        QDir().mkpath(frmMain().PastaPDV);
        QDir().mkpath(frmMain().PastaDados);
        pronta = graveCupons() && graveReducoes();
    }

    static bool grave(const QString& nome, int tamanho, const QByteArray& bytes) {
        auto a = AcessoArquivosSistema().crieNovo(nome, tamanho);
        return a && a->grave(bytes.constData(), bytes.size() / tamanho) && a->sincronize();
    }

    bool graveCupons() {
        diaTotalizado = PrimeiroDia + 50;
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
                r.grave<"NUMERO_CCF">(chave);
                r.grave<"IDCOPIA">(1);
                r.grave<"DESCACRES">(c % 3 == 0 ? Valor::deBruto(-15000) : Valor());
                r.grave<"CANCELADO">(c % 50 == 0);
                r.grave<"DATA_MOVIMENTO">(QString::number(dia));
                r.grave<"TOTAL">(Valor::deInteiro(30));
                cab += r.bytes();
                RegCupomIDX e;
                e.grave<"DIA">(dia);
                e.grave<"INDEXFIELD">(chave);
                idx += e.bytes();
                if (dia != diaTotalizado) continue;
                for (int i = 1; i <= 3; ++i) {
                    RegCupomProduto p;
                    p.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
                    p.grave<"NUMERO_ITEM">(i);
                    p.grave<"ALIQUOTA_ICMS">(Valor::deInteiro(i == 3 ? 999 : 6 + i * 6));
                    p.grave<"QUANTIDADE">(Valor::deInteiro(1));
                    p.grave<"TOTAL">(Valor::deBruto(33330 + i * 100));
                    itens += p.bytes();
                }
            }
        }
        return grave(ArquivoCupomDAT(), RegCupom::Tamanho, cab) &&
               grave(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, itens) &&
               grave(ArquivoCupomIDX(), RegCupomIDX::Tamanho, idx);
    }

    bool graveReducoes() {
        QByteArray dat, linhas, idx;
        for (int32_t k = 1; k <= DiasZ; ++k) {
            RegReducaoZ r;
            r.grave<"INDEXFIELD">(k);
            r.grave<"DATA">(SomeDiasDiaSerial(PrimeiroDia, k - DiasZ));
            r.grave<"NUMEROECF">(1);
            r.grave<"REDUCOES">(k);
            r.grave<"VENDABRUTA">(Valor::deInteiro(60000));
            r.grave<"GTFINAL">(Valor::deInteiro(60000));
            r.grave<"CHECKSUM">(ReducaoZ_CalculeCodigoVerificacao(r));
            dat += r.bytes();
            for (const char* codigo : {"CANC", "DESC", "ACRE", "ISS", "F", "I", "N", "12,00", "18,00", "25,00"}) {
                RegReducaoZAliquota l;
                l.grave<"INDEXFIELD_REDUCAOZ">(k);
                l.grave<"TOTALIZADOR">(QString::fromLatin1(codigo));
                l.grave<"VALOR">(Valor::deInteiro(k));
                l.grave<"CHECKSUM">(ReducaoZAliquota_CalculeCodigoVerificacao(l));
                linhas += l.bytes();
            }
            RegReducaoZIDX e;
            e.grave<"DATA">(r.leia<"DATA">());
            e.grave<"INDEXFIELD_REDUCAOZ">(k);
            e.grave<"NUMEROECF">(1);
            idx += e.bytes();
        }
        return grave(ArquivoReducaoZDAT(), RegReducaoZ::Tamanho, dat) &&
               grave(ArquivoReducaoZAliquotasDAT(), RegReducaoZAliquota::Tamanho, linhas) &&
               grave(ArquivoReducaoZIDX(), RegReducaoZIDX::Tamanho, idx);
    }
};

Estacao& estacao() {
    static Estacao e;
    return e;
}

// The plain reads of a file's records at those places, one pread each; milliseconds.
double leiaPosicoes(const QString& nome, int tamanho, const std::vector<int64_t>& posicoes) {
    QElapsedTimer t;
    t.start();
    const int fd = ::open(QFile::encodeName(nome).constData(), O_RDONLY);
    std::vector<char> buffer(static_cast<size_t>(tamanho));
    for (int64_t p : posicoes) benchmark::DoNotOptimize(::pread(fd, buffer.data(), size_t(tamanho), p * tamanho));
    ::close(fd);
    return double(t.nsecsElapsed()) / 1e6;
}

// One ECF day of 2 000 coupons × 3 items totalled from the record files.
void BM_TotalizacaoDiaECF(benchmark::State& state) {
    Estacao& e = estacao();
    if (!e.pronta) {
        state.SkipWithError("station not written");
        return;
    }
    OperadorAutomatico operador;
    instaleOperador(&operador);
    std::vector<double> ms, pisoMs;
    // The floor: the day's headers and items read where they lie, and the index entries of the day.
    const int64_t primeiro = int64_t(50) * CuponsPorDia;
    std::vector<int64_t> cabecalhos, itens;
    for (int64_t i = 0; i < CuponsPorDia; ++i) cabecalhos.push_back(primeiro + i);
    for (int64_t i = 0; i < CuponsPorDia * 3; ++i) itens.push_back(i);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        int32_t pri = 0, ult = 0;
        TotaisCupons totais;
        if (TotalizeCupons(e.diaTotalizado, pri, ult, {}, 1, totais) != ResultadoTotalizacao::Ok ||
            totais.cupons.size() != CuponsPorDia) {
            state.SkipWithError("totalling failed");
            break;
        }
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        pisoMs.push_back(leiaPosicoes(ArquivoCupomIDX(), RegCupomIDX::Tamanho, cabecalhos) +
                         leiaPosicoes(ArquivoCupomDAT(), RegCupom::Tamanho, cabecalhos) +
                         leiaPosicoes(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, itens));
    }
    instaleOperador(nullptr);
    RelateRazao(state, PercentilMs(ms, 0.5), PercentilMs(pisoMs, 0.5));
}
BENCHMARK(BM_TotalizacaoDiaECF)->Unit(benchmark::kMillisecond)->Iterations(10);

// The register opened: its last page of 21 days and the selected day's totalizer lines.
void BM_PrimeiraPaginaRegistroZ(benchmark::State& state) {
    Estacao& e = estacao();
    if (!e.pronta) {
        state.SkipWithError("station not written");
        return;
    }
    std::vector<double> ms, pisoMs;
    std::vector<int64_t> entradas, registros, linhas;
    for (int64_t i = DiasZ - ReducaoZMain::TamanhoPagina; i < DiasZ; ++i) {
        entradas.push_back(i);
        registros.push_back(i);
    }
    for (int64_t i = 0; i < 10; ++i) linhas.push_back(int64_t(DiasZ - 1) * 10 + i);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ReducaoZMain z;
        const auto totais = z.totalizadores();
        if (z.linhas().size() != ReducaoZMain::TamanhoPagina || totais.size() != 10) {
            state.SkipWithError("first page not shown");
            break;
        }
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        pisoMs.push_back(leiaPosicoes(ArquivoReducaoZIDX(), RegReducaoZIDX::Tamanho, entradas) +
                         leiaPosicoes(ArquivoReducaoZDAT(), RegReducaoZ::Tamanho, registros) +
                         leiaPosicoes(ArquivoReducaoZAliquotasDAT(), RegReducaoZAliquota::Tamanho, linhas));
    }
    RelateRazao(state, PercentilMs(ms, 0.5), PercentilMs(pisoMs, 0.5));
}
BENCHMARK(BM_PrimeiraPaginaRegistroZ)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

}  // namespace reducaoz_bench
