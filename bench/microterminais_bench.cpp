// A microterminal key answered while 32 terminals are served: every waiter of one family confirms
// a product at the same moment, so the service loop launches 32 items, one commit each, in one pass;
// the key measured is the one answered last (its "PRODUTO INCLUIDO" on the display). Beside its
// floor: the same 32 commits of one row each on the same engine.
#include "apoio_bench.h"
#include "pisos_bench.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/schema/bdversion.h"
#include "data/schema/esquema.h"
#include "food/food_cfg.h"
#include "food/microterminais/microterminais_simulados.h"
#include "food/microterminais/thr_microterminal_server.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/produtos/produtos.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <chrono>
#include <thread>
#include <vector>

namespace microterminais_bench {

namespace {

constexpr int Terminais = 32;

struct Estacao {
    QTemporaryDir dir;
    OperadorAutomatico operador;
    std::shared_ptr<MicroterminaisSimulados> barramento = std::make_shared<MicroterminaisSimulados>(Terminais);
    std::unique_ptr<Thr_MicroTerminal_Server> servidor;
    bool pronta = false;

    Estacao() {
        AplicacaoBench();
        EstadoMain& m = frmMain();
        m.definaPastas(dir.path());
        for (const QString& p : {m.PastaPDV, m.PastaLog, m.PastaDados}) QDir().mkpath(p);
        m.NumeroPDV = 3;
        m.BDServerConectado = true;
        m.BancoServer = ConfigBancoDados();
        m.BancoServer.Path = dir.path() + "/SERVIDOR/";
        QDir().mkpath(m.BancoServer.Path);
        Conexao c;
        c.BancoDados = m.BancoServer.Path + "PEMUPDV_SERVER.FDB";
        c.crieBanco();
        BD().FB_IniciarBancoSERVER();
        for (const Passo& p : TBDVersion::Passos()) {
            bool precisa = false;
            for (const ItemPasso& i : p.itens)
                if (i.tabela && i.tabela->def &&
                    (i.tabela->def->nome.startsWith(QLatin1String("DOCAUX_")) || i.tabela->def->nome == u"REGS"))
                    precisa = true;
            if (precisa && p.banco == BancoEsquema::Servidor) TBDVersion::RodePasso(p);
        }
        instaleOperador(&operador);
        opcoesPreVenda().Habilitada = true;
        const QString food = caminho(m.PastaDados, QLatin1String(TFoodCFG::ArquivoConfiguracoes));
        QStringList comandas;
        if (!GraveArquivoTexto(food, QStringLiteral("TECLADO.DIGITOS_COMANDA=2\r\nPDV=TODOS\r\nMESA 1-40.SESSAO=1")) ||
            !FoodCFG().CarregueConfiguracoesFood(food, comandas))
            return;
        DefinaDigitosComanda(2);
        RegFuncionario f;
        f.grave<"INDEXFIELD">(5);
        f.grave<"CODIGO">(21);
        f.grave<"CODIGOPEMU">(1021);
        f.grave<"NOME">(QStringLiteral("ANA"));
        RegProduto p;
        p.grave<"INDEXFIELD">(1);
        p.grave<"CODIGOPEMU">(501);
        p.grave<"CODIGOBARRA">(Valor::deInteiro(789));
        p.grave<"DESCRICAO">(QStringLiteral("PIZZA GRANDE"));
        p.grave<"VENDAFINAL">(Valor::deInteiro(75));
        if (GraveFuncionario(f) != 0 || !GraveSenhaFuncionario(5, QStringLiteral("4321")) || SaveProdutoComIndices(p) != 0) return;
        GraveArquivoTexto(caminho(m.PastaPrograma, QStringLiteral("TVT100.ini")),
                          QStringLiteral("[ListaTerminal]\r\nNTerminais=%1").arg(Terminais));
        GraveArquivoTexto(caminho(m.PastaPrograma, QLatin1String(Thr_MicroTerminal_Server::MarcaConfirmarComEnter)), QString());
        auto b = barramento;
        servicosMicroterminais().AbraWTechLpt = [b](const QString&) { return BibliotecaWTechLptSimulada(b); };
        servidor = std::make_unique<Thr_MicroTerminal_Server>(0, m.PastaPrograma);
        servidor->CarregueConfiguracoes();
        if (!servidor->InicieTerminais() || !servidor->Conecte()) return;
        // Every waiter logged in on his own table, the product shown and waiting for Enter.
        for (int t = 0; t < Terminais; ++t)
            barramento->digiteTeclas(t, QStringLiteral("21<ENTER>4321<ENTER>1%1<ENTER><ENTER>789<ENTER>").arg(t + 1));
        sirva([this] { return todos(QStringLiteral("?")); });
        pronta = todos(QStringLiteral("?"));
    }
    ~Estacao() {
        if (servidor) servidor->DoTerminate();
        servicosMicroterminais() = {};
        opcoesPreVenda() = OpcoesPreVenda();
        instaleOperador(nullptr);
        TBD::libere();
    }
    bool todos(const QString& fim) const {
        for (int t = 0; t < Terminais; ++t)
            if (!barramento->linha(t, 0).startsWith(fim) && !barramento->linha(t, 1).endsWith(fim)) return false;
        return true;
    }
    // The service loop until the condition holds: a pass, then 10 ms asleep. A key is answered
    // when the pass that read it ends, so the display is looked at before the loop sleeps.
    template <class F>
    void sirva(F pronto) {
        for (int i = 0; i < 3000 && !pronto(); ++i) {
            servidor->Passe();
            if (!pronto()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

void BM_Microterminais_TeclaCom32Terminais(benchmark::State& state) {
    Estacao e;
    if (!e.pronta) {
        state.SkipWithError("station not made");
        return;
    }
    PisoFirebird piso(frmMain().BancoServer.Path);
    std::vector<double> ms, pisoMs;
    for (auto _ : state) {
        for (int t = 0; t < Terminais; ++t) e.barramento->digiteTeclas(t, QStringLiteral("<ENTER>"));
        QElapsedTimer relogio;
        relogio.start();
        e.sirva([&e] { return e.todos(QStringLiteral("PRODUTO INCLUIDO")); });
        ms.push_back(relogio.nsecsElapsed() / 1e6);
        state.PauseTiming();
        if (!e.todos(QStringLiteral("PRODUTO INCLUIDO"))) state.SkipWithError("an item was not launched");
        double p = 0;
        for (int i = 0; i < Terminais; ++i) p += piso.linhasComCommit(1);
        pisoMs.push_back(p);
        // Back to the product waiting for Enter.
        for (int t = 0; t < Terminais; ++t) e.barramento->digiteTeclas(t, QStringLiteral("<ENTER>789<ENTER>"));
        e.sirva([&e] { return e.todos(QStringLiteral("?")); });
        state.ResumeTiming();
    }
    const double valor = PercentilMs(ms, 0.5), pisoValor = PercentilMs(pisoMs, 0.5);
    RelateRazao(state, valor, pisoValor);
    // The slowest round beside the 100 ms a waiter may wait for his key.
    state.counters["pior_ms"] = PercentilMs(ms, 1.0);
    state.counters["limite_ms"] = 100;
}
BENCHMARK(BM_Microterminais_TeclaCom32Terminais)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

}  // namespace microterminais_bench
