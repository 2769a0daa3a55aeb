// The legal files of a month of 60 000 stored coupons (2 000 a day over 30 days, three items
// each, one Z record a day, série D invoices and NF-e among them): the SINTEGRA file with every
// optional record, and the sales-period file in each profile, written and signed. Each beside the
// floor of reading the same record files whole, once.
#include "apoio_bench.h"
#include "pisos_bench.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "coupon/cupom_registros.h"
#include "data/records/arquivo_registros.h"
#include "fiscal/legal/sintegra.h"
#include "fiscal/legal/vendas_periodo.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "registry/arquivos_cadastros.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace legais_bench {

namespace {

constexpr int32_t CuponsPorDia = 2000;
constexpr int32_t Dias = 30;
const int32_t PrimeiroDia = DataToDiaSerial(QStringLiteral("01/03/2026"));

struct Estacao {
    QTemporaryDir pasta;
    bool pronta = false;

    Estacao() {
        frmMain().definaPastas(pasta.path());
        QDir().mkpath(frmMain().PastaPDV);
        QDir().mkpath(frmMain().PastaDados);
        QDir().mkpath(frmMain().PastaShare);
        QDir().mkpath(frmMain().PastaTemp);
        frmMain().CNPJ = QStringLiteral("12.345.678/0001-95");
        frmMain().InscricaoEstadual = QStringLiteral("0623079040081");
        frmMain().RazaoSocial = QStringLiteral("POSTO BENCH LTDA");
        frmMain().UF = QStringLiteral("MG");
        frmMain().NumeroSerieECF = QStringLiteral("BE0000000001");
        pronta = graveProdutos() && graveCupons() &&
                 SalveListaComControle({QStringLiteral("CONTABILISTA.DADOS.CONTADOR=CONTADOR")}, ArquivoContabilista(),
                                       ConstantesVerificacao::ListaOpcoesP1, ConstantesVerificacao::ListaOpcoesP2);
    }

    static bool grave(const QString& nome, int tamanho, const QByteArray& bytes) {
        auto a = AcessoArquivosSistema().crieNovo(nome, tamanho);
        return a && a->grave(bytes.constData(), bytes.size() / tamanho) && a->sincronize();
    }

    static bool graveProdutos() {
        QByteArray bytes;
        for (int32_t k = 1; k <= 3; ++k) {
            RegProduto p;
            p.grave<"INDEXFIELD">(k);
            p.grave<"CODIGOBARRA">(Valor::deInteiro(7891000100100 + k));
            p.grave<"DESCRICAO">(QStringLiteral("PRODUTO %1").arg(k));
            p.grave<"FIGURACAO">(QStringLiteral("PRODUTO %1").arg(k));
            p.grave<"ALIQUOTAICMS">(Valor::deInteiro(k == 3 ? 999 : 6 + k * 6));
            bytes += p.bytes();
        }
        return grave(CaminhoDados("PRODUTOS.DAT"), RegProduto::Tamanho, bytes);
    }

    bool graveCupons() {
        QByteArray cab, itens, idx, zs, linhas, zidx;
        int32_t chave = 0, coo = 0;
        Valor gt;
        for (int32_t d = 0; d < Dias; ++d) {
            const int32_t dia = SomeDiasDiaSerial(PrimeiroDia, d);
            const QString data = DiaSerialToData(dia);
            const int32_t primeiro = coo + 1;
            Valor bruta;
            for (int32_t c = 0; c < CuponsPorDia; ++c) {
                ++chave;
                // One in a hundred is a série D invoice, one in five hundred an NF-e.
                const bool serieD = c % 100 == 7, nfe = c % 500 == 11;
                RegCupom r;
                r.grave<"INDEXFIELD">(chave);
                r.grave<"DATA">(data);
                r.grave<"IDCOPIA">(1);
                r.grave<"DATA_MOVIMENTO">(QString::number(dia));
                r.grave<"CANCELADO">(c % 50 == 0);
                if (serieD) {
                    r.grave<"NUMERO_CCF">(SentinelaCCF::SerieD);
                    r.grave<"NUMERO_SERIED">(Valor::deInteiro(chave));
                } else if (nfe) {
                    r.grave<"NUMERO_CCF">(SentinelaCCF::NFe);
                    r.grave<"NUMERO_COO">(chave);
                } else {
                    r.grave<"NUMERO_COO">(++coo);
                    r.grave<"NUMERO_CCF">(coo);
                }
                Valor total;
                for (int i = 1; i <= 3; ++i) {
                    RegCupomProduto p;
                    p.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
                    p.grave<"NUMERO_ITEM">(i);
                    p.grave<"PRODUTO_COD">(i);
                    p.grave<"ALIQUOTA_ICMS">(Valor::deInteiro(i == 3 ? 999 : 6 + i * 6));
                    p.grave<"QUANTIDADE">(Valor::deInteiro(1));
                    p.grave<"TOTAL">(Valor::deBruto(33300 + i * 100));
                    total += p.leia<"TOTAL">();
                    itens += p.bytes();
                }
                r.grave<"TOTAL">(total);
                cab += r.bytes();
                if (!serieD && !nfe) bruta += total;
                RegCupomIDX e;
                e.grave<"DIA">(dia);
                e.grave<"INDEXFIELD">(chave);
                idx += e.bytes();
            }
            RegReducaoZ z;
            z.grave<"INDEXFIELD">(d + 1);
            z.grave<"DATA">(dia);
            z.grave<"NUMEROECF">(1);
            z.grave<"NUMEROSERIEECF">(QStringLiteral("BE0000000001"));
            z.grave<"PRIMEIROCOO">(primeiro);
            z.grave<"ULTIMOCOO">(coo);
            z.grave<"REDUCOES">(d + 1);
            z.grave<"VENDABRUTA">(bruta);
            z.grave<"GTINICIAL">(gt);
            gt += bruta;
            z.grave<"GTFINAL">(gt);
            z.grave<"CHECKSUM">(ReducaoZ_CalculeCodigoVerificacao(z));
            zs += z.bytes();
            RegReducaoZAliquota l;
            l.grave<"INDEXFIELD_REDUCAOZ">(d + 1);
            l.grave<"TOTALIZADOR">(QStringLiteral("CANC"));
            l.grave<"CHECKSUM">(ReducaoZAliquota_CalculeCodigoVerificacao(l));
            linhas += l.bytes();
            RegReducaoZIDX ze;
            ze.grave<"DATA">(dia);
            ze.grave<"INDEXFIELD_REDUCAOZ">(d + 1);
            ze.grave<"NUMEROECF">(1);
            zidx += ze.bytes();
        }
        return grave(ArquivoCupomDAT(), RegCupom::Tamanho, cab) &&
               grave(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, itens) &&
               grave(ArquivoCupomIDX(), RegCupomIDX::Tamanho, idx) &&
               grave(ArquivoReducaoZDAT(), RegReducaoZ::Tamanho, zs) &&
               grave(ArquivoReducaoZAliquotasDAT(), RegReducaoZAliquota::Tamanho, linhas) &&
               grave(ArquivoReducaoZIDX(), RegReducaoZIDX::Tamanho, zidx);
    }
};

Estacao& estacao() {
    static Estacao e;
    return e;
}

// The floor: the three coupon files read whole, once; milliseconds.
double leiaCupons() {
    QElapsedTimer t;
    t.start();
    for (const QString& a : {ArquivoCupomIDX(), ArquivoCupomDAT(), ArquivoCupomProdutosDAT()}) {
        QFile f(a);
        if (f.open(QIODevice::ReadOnly)) benchmark::DoNotOptimize(f.readAll().size());
    }
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_SintegraMes60000Cupons(benchmark::State& state) {
    Estacao& e = estacao();
    if (!e.pronta) {
        state.SkipWithError("station not written");
        return;
    }
    OperadorAutomatico operador;
    instaleOperador(&operador);
    DadosSintegra d = DadosSintegraDaEmpresa();
    d.diaInicial = PrimeiroDia;
    d.diaFinal = SomeDiasDiaSerial(PrimeiroDia, Dias - 1);
    d.com60D = d.com60I = d.com60R = true;
    std::vector<double> ms, pisoMs;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ResultadoSintegra r;
        if (!GereArquivoSintegra(d, frmMain().PastaTemp + QStringLiteral("SINTEGRA.TXT"), true, r)) {
            state.SkipWithError(qPrintable(r.erro));
            break;
        }
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        pisoMs.push_back(leiaCupons());
    }
    instaleOperador(nullptr);
    RelateRazao(state, PercentilMs(ms, 0.5), PercentilMs(pisoMs, 0.5));
}
BENCHMARK(BM_SintegraMes60000Cupons)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VendasPeriodoMes60000Cupons(benchmark::State& state) {
    Estacao& e = estacao();
    if (!e.pronta) {
        state.SkipWithError("station not written");
        return;
    }
    OperadorAutomatico operador;
    instaleOperador(&operador);
    OpcoesVendasPeriodo o;
    o.de = PrimeiroDia;
    o.ate = SomeDiasDiaSerial(PrimeiroDia, Dias - 1);
    o.perfil = int(state.range(0));
    std::vector<double> ms, pisoMs;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ResultadoVendasPeriodo r;
        if (!GereArquivoVendasPeriodo(o, frmMain().PastaTemp + QStringLiteral("VENDAS"), r)) {
            state.SkipWithError(qPrintable(r.erro));
            break;
        }
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        pisoMs.push_back(leiaCupons());
    }
    instaleOperador(nullptr);
    RelateRazao(state, PercentilMs(ms, 0.5), PercentilMs(pisoMs, 0.5));
}
BENCHMARK(BM_VendasPeriodoMes60000Cupons)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

}  // namespace legais_bench
