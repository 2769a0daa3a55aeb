// Registering an item on the sales screen of a station with 300 000 products: a barcode typed in
// the code field and the two Enters, up to the grid row, the open-document row in the embedded
// server database and the item sold on the simulated printer in-process (model 11), which
// answers at once. Each run reports its median and 95th percentile.
#include "apoio_bench.h"
#include "pisos_bench.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/valores.h"
#include "coupon/cupom_sql.h"
#include "coupon/estado_cupom.h"
#include "data/bd.h"
#include "data/schema/bdversion.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/estado_impressora_fiscal.h"
#include "printers/impfiscal.h"
#include "printers/simulador/ecf_simulado.h"
#include "data/records/arquivo_registros.h"
#include "registry/arquivos_cadastros.h"
#include "registry/caches_cadastros.h"
#include "registry/precos/precos_especiais.h"
#include "registry/produtos/indices_produtos.h"
#include "registry/produtos/produtos.h"
#include "sales/config_vendas.h"
#include "sales/tela_vendas.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <vector>

namespace vendas_bench {

namespace {

// Items per document: the document takes up to 290.
constexpr int ItensPorCupom = 250;

class Estacao {
public:
    Estacao() {
        AplicacaoBench();
        static OperadorAutomatico operador;
        instaleOperador(&operador);
        EstadoMain& e = frmMain();
        e.definaPastas(dir_.path());
        QDir().mkpath(e.PastaDados);
        QDir().mkpath(e.PastaPDV);
        QDir().mkpath(e.PastaLog);
        e.NumeroPDV = 1;
        ImpressoraSimuladaBench(dir_.path(), 11);
        instalePausaECF([](int) {});
        instalePausaSQLCupom([](int) {});
        GraveProdutosEstacaoGrande();
        CarregueCachesCadastros();
        e.BancoServer = ConfigBancoDados();
        e.BancoServer.Path = dir_.path() + "/SERVIDOR/";
        QDir().mkpath(e.BancoServer.Path);
        Conexao c;
        c.BancoDados = e.BancoServer.Path + "PEMUPDV_SERVER.FDB";
        c.crieBanco();
        BD().FB_IniciarBancoSERVER();
        for (const Passo& p : TBDVersion::Passos()) {
            bool cupom = p.rotina == QLatin1String("AtualizeTabelaVigenciaAliquotaFCP");
            for (const ItemPasso& i : p.itens)
                if (i.tabela && i.tabela->def && i.tabela->def->nome.startsWith(QLatin1String("CUPOM_"))) cupom = true;
            if (cupom && p.banco == BancoEsquema::Servidor) TBDVersion::RodePasso(p);
        }
        estadoCupom() = EstadoCupom();
        estadoImpressoraFiscal() = EstadoImpressoraFiscal();
    }
    ~Estacao() {
        ImpFiscal_FechaPorta();
        DescarteBemaFI32Simulada();
        instalePausaECF(nullptr);
        instalePausaSQLCupom(nullptr);
        TBD::libere();
        frmMain().ModeloECF = 0;
        frmMain().PortaECF = 0;
        instaleOperador(nullptr);
    }

private:
    QTemporaryDir dir_;
};

// Items registered by barcode on a sales screen of the large station, a new coupon every
// ItensPorCupom items (its change not timed); each registration's time in milliseconds.
class RegistroItens {
public:
    bool pronto() {
        tela_.FormCreate();
        return tela_.FormShow() == ResultadoAbertura::Pronta;
    }
    // The next items sell under the payment form's table of that price group; every other one
    // is a product the table names.
    void definaTabela(int32_t grupo) {
        grupo_ = grupo;
        carregueTabela();
    }
    double registreUm(benchmark::State& state) {
        if (itens_++ % ItensPorCupom == 0 && itens_ > 1) {
            state.PauseTiming();
            QString r;
            ImpFiscal_CancelaCupom(1, false, r);
            tela_.PrepareNovaVenda();
            if (grupo_ > 0) carregueTabela();
            state.ResumeTiming();
        }
        int32_t produto = qual_(gerador_);
        if (grupo_ > 0 && itens_ % 2) produto = 1 + (produto % 10000) * 30;
        const QString codigo = QString::number(CodigoBarrasEstacaoGrande(produto).parteInteira());
        // What the screen does between two items while the operator reaches for the next one.
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        tela_.digite(codigo);
        tela_.Enter();
        tela_.Enter();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (tela_.lista().ReturnLinhaUltimoItem() == 0) state.SkipWithError("item not registered");
        return ms;
    }

private:
    void carregueTabela() {
        CarregueTabelaPrecoEspecialFormaPagamento(grupo_, tela_.PrecosEspeciais);
        tela_.FormaPagamentoPreSelecionada = 1;
    }
    TelaVendas tela_;
    int32_t grupo_ = 0;
    std::mt19937 gerador_{42};
    std::uniform_int_distribution<int32_t> qual_{1, ProdutosEstacaoGrande};
    int itens_ = 0;
};

void BM_RegistroItemPorCodigoBarras(benchmark::State& state) {
    Estacao estacao;
    RegistroItens registro;
    if (!registro.pronto()) {
        state.SkipWithError("the screen did not start");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) ms.push_back(registro.registreUm(state));
    state.counters["p50_ms"] = PercentilMs(ms, 0.50);
    state.counters["p95_ms"] = PercentilMs(ms, 0.95);
}
BENCHMARK(BM_RegistroItemPorCodigoBarras)->Unit(benchmark::kMillisecond)->Iterations(1000);

// The same registration beside its floor, one prepared row and its commit on a database of its
// own in the server's folder, taken in turns so that both meet the same disk: the 95th
// percentiles and their ratio.
void BM_RegistroItemComPiso(benchmark::State& state) {
    Estacao estacao;
    RegistroItens registro;
    if (!registro.pronto()) {
        state.SkipWithError("the screen did not start");
        return;
    }
    PisoFirebird piso(frmMain().BancoServer.Path);
    if (!piso.pronto()) {
        state.SkipWithError("the floor's database");
        return;
    }
    std::vector<double> ms, pisoMs;
    for (auto _ : state) {
        ms.push_back(registro.registreUm(state));
        state.PauseTiming();
        pisoMs.push_back(piso.linhasComCommit(1));
        state.ResumeTiming();
    }
    state.counters["p50_ms"] = PercentilMs(ms, 0.50);
    state.counters["piso_p50_ms"] = PercentilMs(pisoMs, 0.50);
    RelateRazao(state, PercentilMs(ms, 0.95), PercentilMs(pisoMs, 0.95));
}
BENCHMARK(BM_RegistroItemComPiso)->Unit(benchmark::kMillisecond)->Iterations(1000);

// A price table of 10 000 rules, one for every 30th product of the large station, alternating
// a fixed price and a percentage off.
constexpr int32_t RegrasTabela = 10000;
constexpr int32_t GrupoTabela = 7;

bool GraveTabelaGrande() {
    RegGrupoPreco g;
    g.grave<"INDEXFIELD">(GrupoTabela);
    g.grave<"NOME">(QStringLiteral("FROTAS"));
    if (GraveGrupoPreco(g) != 0) return false;
    QFile f(ArquivoDados(ArquivoGruposPrecosProdutos));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray bloco;
    for (int32_t i = 0; i < RegrasTabela; ++i) {
        RegGrupoPrecoProduto r;
        r.grave<"GRUPO">(GrupoTabela);
        r.grave<"TIPO">(0);
        r.grave<"CODIGO">(100000 + 1 + i * 30);
        r.grave<"REGRA">(i % 2 ? QStringLiteral("DP") : QStringLiteral("VF"));
        r.grave<"VALOR">(i % 2 ? Valor::deInteiro(5) : Valor::deInteiro(1 + i % 50));
        bloco.append(r.dados(), RegGrupoPrecoProduto::Tamanho);
    }
    return f.write(bloco) == bloco.size();
}

// The bare read of the table's rows: the whole file in one call of the record module.
double LeituraBrutaTabelaMs() {
    QElapsedTimer t;
    t.start();
    std::unique_ptr<ArquivoRegistros> a = abraArquivoRegistros(
        ArquivoDados(ArquivoGruposPrecosProdutos), RegGrupoPrecoProduto::Tamanho, ModoAbertura::Leitura);
    QByteArray dados(RegrasTabela * RegGrupoPrecoProduto::Tamanho, Qt::Uninitialized);
    if (!a || !a->posicione(0) || !a->leia(dados.data(), RegrasTabela)) return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

// Loading the 10 000 rules as the choice of the payment form does, beside the bare read of the
// same rows, taken in turns.
void BM_CargaTabelaPrecosEspeciais(benchmark::State& state) {
    Estacao estacao;
    if (!GraveTabelaGrande()) {
        state.SkipWithError("the price table");
        return;
    }
    std::vector<double> ms, pisoMs;
    for (auto _ : state) {
        TabelaPrecoEspecial t;
        QElapsedTimer c;
        c.start();
        const bool ok = CarregueTabelaPrecoEspecialFormaPagamento(GrupoTabela, t);
        ms.push_back(double(c.nsecsElapsed()) / 1e6);
        if (!ok || t.PrecosEspeciaisProduto.size() != RegrasTabela) state.SkipWithError("table not loaded");
        state.PauseTiming();
        pisoMs.push_back(LeituraBrutaTabelaMs());
        state.ResumeTiming();
    }
    RelateRazao(state, PercentilMs(ms, 0.50), PercentilMs(pisoMs, 0.50));
}
BENCHMARK(BM_CargaTabelaPrecosEspeciais)->Unit(benchmark::kMillisecond)->Iterations(50);

// Item registration under a payment form's table of 10 000 rules (half the items sold have a
// rule), beside the same floor as the plain registration: the 95th percentiles and their ratio.
void BM_RegistroItemTabelaPrecosEspeciais(benchmark::State& state) {
    Estacao estacao;
    RegistroItens registro;
    if (!GraveTabelaGrande() || !registro.pronto()) {
        state.SkipWithError("the price table or the screen");
        return;
    }
    registro.definaTabela(GrupoTabela);
    PisoFirebird piso(frmMain().BancoServer.Path);
    if (!piso.pronto()) {
        state.SkipWithError("the floor's database");
        return;
    }
    std::vector<double> ms, pisoMs;
    for (auto _ : state) {
        ms.push_back(registro.registreUm(state));
        state.PauseTiming();
        pisoMs.push_back(piso.linhasComCommit(1));
        state.ResumeTiming();
    }
    state.counters["p50_ms"] = PercentilMs(ms, 0.50);
    state.counters["piso_p50_ms"] = PercentilMs(pisoMs, 0.50);
    RelateRazao(state, PercentilMs(ms, 0.95), PercentilMs(pisoMs, 0.95));
}
BENCHMARK(BM_RegistroItemTabelaPrecosEspeciais)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace

}  // namespace vendas_bench
