// A Habilis quote of 20 shop products rung up on the sales screen in one step (the hold of the
// quote, its items read, every item checked, then each entered through the screen's own item entry
// with its open-document row and the simulated printer in-process, model 11), beside its floor:
// the same 20 coupon-sized rows inserted and committed on a database of its own in the server's
// folder, taken in turns so that both meet the same disk.
#include "apoio_bench.h"
#include "pisos_bench.h"

#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/operador.h"
#include "coupon/cupom_sql.h"
#include "coupon/estado_cupom.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/schema/bdversion.h"
#include "data/transacao.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/estado_impressora_fiscal.h"
#include "printers/impfiscal.h"
#include "printers/simulador/ecf_simulado.h"
#include "registry/caches_cadastros.h"
#include "registry/demo/cadastros_demo.h"
#include "sales/tela_vendas.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace orcamentos_bench {

namespace {

constexpr int ItensOrcamento = 20;
// Demo shop products sold by the unit without a choice of their own (no kit picker).
constexpr int PrimeiroProduto = 60;

bool rode(const QString& sql) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(sql);
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
}

// Answers at once, as OperadorAutomatico does, and keeps the last text for the error line.
class OperadorRegistrado final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador& p) override {
        ultimo += p.texto + " | ";
        return {mrOk, {}};
    }
    int exibaModal(QDialog& d, const QString& nome) override {
        auto* dialogo = qobject_cast<TfrmMyTimerDialog*>(&d);
        ultimo += (dialogo ? dialogo->logica().mensagem() : nome) + " | ";
        return mrOk;
    }
    static inline QString ultimo;
};

class Estacao {
public:
    Estacao() {
        AplicacaoBench();
        static OperadorRegistrado operador;
        instaleOperador(&operador);
        EstadoMain& e = frmMain();
        e.definaPastas(dir_.path());
        QDir().mkpath(e.PastaDados);
        QDir().mkpath(e.PastaPDV);
        QDir().mkpath(e.PastaLog);
        e.NumeroPDV = 1;
        e.IntegracaoHabilis = true;
        ImpressoraSimuladaBench(dir_.path(), 11);
        instalePausaECF([](int) {});
        instalePausaSQLCupom([](int) {});
        pronta_ = CrieCadastrosDemo(comBarra(dir_.path()));
        CarregueCachesCadastros();
        e.BancoServer = ConfigBancoDados();
        e.BancoServer.Path = dir_.path() + "/SERVIDOR/";
        QDir().mkpath(e.BancoServer.Path);
        Conexao c;
        c.BancoDados = e.BancoServer.Path + "PEMUPDV_SERVER.FDB";
        pronta_ = pronta_ && c.crieBanco() && BD().FB_IniciarBancoSERVER();
        for (const Passo& p : TBDVersion::Passos()) {
            bool cupom = p.rotina == QLatin1String("AtualizeTabelaVigenciaAliquotaFCP");
            for (const ItemPasso& i : p.itens)
                if (i.tabela && i.tabela->def && i.tabela->def->nome.startsWith(QLatin1String("CUPOM_"))) cupom = true;
            if (cupom && p.banco == BancoEsquema::Servidor) TBDVersion::RodePasso(p);
        }
        pronta_ = pronta_ &&
                  rode(QStringLiteral("CREATE TABLE HABILIS_ORCAMENTO (GRID BIGINT NOT NULL PRIMARY KEY, DATA INTEGER, "
                                      "HORA INTEGER, PLACA VARCHAR(10), STATUS CHAR(1) DEFAULT 'A', CARTAO VARCHAR(40), "
                                      "INDEXFIELD_CUPOM_MAIN INTEGER DEFAULT 0, BLOQUEADO_PDV INTEGER DEFAULT 0)")) &&
                  rode(QStringLiteral("CREATE TABLE HABILIS_ORCAMENTO_PRODUTO (GRID BIGINT NOT NULL PRIMARY KEY, ORCAMENTO BIGINT, "
                                      "PRODUTO BIGINT, QUANTIDADE NUMERIC(12,4), PRECO_UNIT NUMERIC(12,3), "
                                      "VALOR NUMERIC(12,3) DEFAULT 0, VLR_DESC_PRODUTO NUMERIC(12,2) DEFAULT 0, "
                                      "HORA INTEGER DEFAULT 0, CANCELAR CHAR(1) DEFAULT 'F', "
                                      "INDEXFIELD_PEMUAUT INTEGER DEFAULT 0, BICO INTEGER DEFAULT 0)")) &&
                  rode(QStringLiteral("CREATE INDEX HABILIS_ORCAMENTO_PRODUTO_I1 ON HABILIS_ORCAMENTO_PRODUTO (ORCAMENTO)"));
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
        frmMain().IntegracaoHabilis = false;
        instaleOperador(nullptr);
    }
    bool pronta() const { return pronta_; }

private:
    QTemporaryDir dir_;
    bool pronta_ = false;
};

// The quote as the Habilis system writes it: the demo's shop products from key 60, one unit each.
bool graveOrcamento(int grid) {
    if (!rode(QStringLiteral("INSERT INTO HABILIS_ORCAMENTO (GRID, DATA, HORA, PLACA, CARTAO) VALUES (%1, 0, 0, '', 'B%1')").arg(grid)))
        return false;
    for (int i = 0; i < ItensOrcamento; ++i)
        if (!rode(QStringLiteral("INSERT INTO HABILIS_ORCAMENTO_PRODUTO (GRID, ORCAMENTO, PRODUTO, QUANTIDADE, PRECO_UNIT, VALOR) "
                                 "VALUES (%1, %2, %3, 1, 2.5, 2.5)")
                      .arg(grid * 100 + i)
                      .arg(grid)
                      .arg(PrimeiroProduto + i)))
            return false;
    return true;
}

void BM_Orcamento20ItensComPiso(benchmark::State& state) {
    Estacao estacao;
    TelaVendas tela;
    tela.FormCreate();
    if (!estacao.pronta() || tela.FormShow() != ResultadoAbertura::Pronta) {
        state.SkipWithError("the station or the screen did not start");
        return;
    }
    PisoFirebird piso(frmMain().BancoServer.Path);
    if (!piso.pronto()) {
        state.SkipWithError("the floor's database");
        return;
    }
    std::vector<double> ms, pisoMs;
    int grid = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A document holds up to 290 items: a new one every ten quotes.
        if (grid > 0 && grid % 10 == 0) {
            QString r;
            ImpFiscal_CancelaCupom(1, false, r);
            tela.PrepareNovaVenda();
        }
        if (!graveOrcamento(++grid)) {
            state.SkipWithError("the quote was not written");
            return;
        }
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const bool ok = tela.VendaOrcamentoHabilis(grid);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        if (!ok) {
            state.SkipWithError(("the quote was not rung up: " + OperadorRegistrado::ultimo).toStdString().c_str());
            return;
        }
        pisoMs.push_back(piso.linhasComCommit(ItensOrcamento));
        state.ResumeTiming();
    }
    state.counters["p50_ms"] = PercentilMs(ms, 0.50);
    state.counters["piso_p50_ms"] = PercentilMs(pisoMs, 0.50);
    RelateRazao(state, PercentilMs(ms, 0.50), PercentilMs(pisoMs, 0.50));
}
BENCHMARK(BM_Orcamento20ItensComPiso)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

}  // namespace orcamentos_bench
