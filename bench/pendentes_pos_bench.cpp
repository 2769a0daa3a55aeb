// The till's panel of coupons waiting for a handheld terminal's payment, refreshed at every tick
// of the sales screen's clock: 50 waiting coupons of the open shift among 20 000 stored coupons
// (two payment lines each), beside its floor, the bare read of the same rows (the waiting coupons'
// headers and payment lines) through the same connection, taken in turns in the same run. The
// refresh must stay under 50 ms.
#include "apoio_bench.h"

#include "common/estado.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/schema/bdversion.h"
#include "data/transacao.h"
#include "payment/pendentes_pos.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace pendentes_pos_bench {

constexpr int32_t Turno = 2000001, OutroTurno = 2000000;
constexpr int Cupons = 20000, Pendentes = 50;
constexpr int32_t Debito = 901, Credito = 902;

struct Estacao {
    QTemporaryDir dir;
    bool pronta = false;
    Estacao() {
        AplicacaoBench();
        EstadoMain& m = frmMain();
        m.definaPastas(dir.path());
        for (const QString& p : {m.PastaPDV, m.PastaLog, m.PastaDados}) QDir().mkpath(p);
        m.BancoServer = ConfigBancoDados();
        m.BancoServer.Path = dir.path() + "/SERVIDOR/";
        QDir().mkpath(m.BancoServer.Path);
        Conexao c;
        c.BancoDados = m.BancoServer.Path + "PEMUPDV_SERVER.FDB";
        if (!c.crieBanco() || !BD().FB_IniciarBancoSERVER()) return;
        const QStringList tabelas = {"CUPOM_MAIN", "CUPOM_PGTO", "VERUZID_PGCF_PEND", "CAIXAS_TOTAL"};
        for (const Passo& p : TBDVersion::Passos()) {
            bool nossa = false;
            for (const ItemPasso& i : p.itens)
                if (i.tabela && i.tabela->def && tabelas.contains(i.tabela->def->nome)) nossa = true;
            if (nossa && p.banco == BancoEsquema::Servidor && !TBDVersion::RodePasso(p)) return;
        }
        Conexao* s = &BD().IB_ConnectionSERVER;
        Transacao t(s);
        Consulta cabecalho(s, &t), linha(s, &t), pendente(s, &t);
        cabecalho.definaSQL(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, DATA, HORA, COD_CAIXA, NUMERO_COO, TOTAL, "
                                           "CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU) values (:K, 740000, 600, :C, :K, 30, 'F', 0, 0)"));
        linha.definaSQL(QStringLiteral("insert into CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, "
                                       "DATA_DEPOSITO, VALOR) values (:K, :S, :F, :P, 0, :V)"));
        pendente.definaSQL(QStringLiteral("insert into VERUZID_PGCF_PEND (INDEXFIELD, COD_CAIXA) values (:K, :C)"));
        for (int32_t k = 1; k <= Cupons; ++k) {
            const bool espera = k > Cupons - Pendentes;
            cabecalho.parametro("K", ValorSQL(k));
            cabecalho.parametro("C", ValorSQL(espera ? Turno : OutroTurno));
            if (!cabecalho.execute()) return;
            for (int seq = 1; seq <= 2; ++seq) {
                linha.parametro("K", ValorSQL(k));
                linha.parametro("S", ValorSQL(seq));
                const int32_t pemu = seq == 1 ? 1 : espera ? (k % 2 ? Debito : Credito) : 20;
                linha.parametro("F", ValorSQL(pemu));
                linha.parametro("P", ValorSQL(pemu));
                linha.parametro("V", ValorSQL(Valor::deInteiro(seq == 1 ? 10 : 20)));
                if (!linha.execute()) return;
            }
            if (espera) {
                pendente.parametro("K", ValorSQL(k));
                pendente.parametro("C", ValorSQL(Turno));
                if (!pendente.execute()) return;
            }
        }
        pronta = t.confirme();
    }
};

// The same rows read bare: no grouping, no sums, no grid.
int LeituraNua() {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select M.INDEXFIELD, M.COD_CAIXA, M.DATA, M.HORA, M.NUMERO_COO, M.TOTAL, P.FORMAPG_CODPEMU, "
                                "P.VALOR from VERUZID_PGCF_PEND V join CUPOM_MAIN M on M.INDEXFIELD = V.INDEXFIELD "
                                "join CUPOM_PGTO P on P.INDEXFIELD_CUPOM_MAIN = M.INDEXFIELD"));
    int n = 0;
    if (!q->abra()) return -1;
    for (; !q->eof(); q->proximo()) {
        (void)q->campo(QStringLiteral("VALOR")).valor();
        ++n;
    }
    return n;
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace pendentes_pos_bench

static void BM_PainelCuponsPendentesPOS(benchmark::State& state) {
    using namespace pendentes_pos_bench;
    static Estacao estacao;
    if (!estacao.pronta) {
        state.SkipWithError("estação do bench não montada");
        return;
    }
    PainelPendentesPOS painel({Debito, Credito, false});
    painel.AtualizePainelCuponsPendentesPOS(Turno);  // the once-a-run purge out of the measure
    if (painel.linhas().size() != Pendentes + 1) {
        state.SkipWithError("painel sem os 50 cupons");
        return;
    }
    std::vector<double> paineis, pisos;
    for (auto _ : state) {
        QElapsedTimer r;
        r.start();
        painel.AtualizePainelCuponsPendentesPOS(Turno);
        paineis.push_back(r.nsecsElapsed() / 1e6);
        r.restart();
        benchmark::DoNotOptimize(LeituraNua());
        pisos.push_back(r.nsecsElapsed() / 1e6);
    }
    const double painelMs = Mediana(paineis), pisoMs = Mediana(pisos);
    state.counters["painel_p50_ms"] = painelMs;
    state.counters["painel_max_ms"] = *std::max_element(paineis.begin(), paineis.end());
    state.counters["piso_p50_ms"] = pisoMs;
    state.counters["razao_piso"] = pisoMs > 0 ? painelMs / pisoMs : 0;
    state.counters["limite_ms"] = 50;
}
BENCHMARK(BM_PainelCuponsPendentesPOS)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();
