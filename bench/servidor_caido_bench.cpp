// A till waiting on "Emitindo nota fiscal ... aguarde" while its PDV server dies: from the
// server's death (its listener gone, the row left in the queue) to the till telling the operator,
// on the loopback, the server dying at a different moment of the till's read cycle each time.
// Floor of the same run: the till's one look at a dead server (a refused connection) and one read
// of its row. The aim: within 5 s.
#include "apoio_bench.h"
#include "pisos_bench.h"

#include "common/desktop.h"
#include "common/estado.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/espera_dfe.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/schema/bdversion.h"
#include "server/links/requisicao_tcp.h"
#include "server/links/vida_servidor.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace servidor_caido_bench {

namespace {

// The row as a server killed mid-send leaves it.
bool leiaLinhaParada(int32_t, LeituraEsperaDFe& l) {
    l.status = StatusDFe::Emitindo;
    l.spooler = QStringLiteral("SRVBENCH");
    return true;
}

// A station's server database, for the server's sign of life there.
bool prepareBancoServidor(const QTemporaryDir& dir) {
    EstadoMain& m = frmMain();
    m.definaPastas(dir.path() + u'/');
    QDir().mkpath(dir.path() + QStringLiteral("/DATA/BD"));
    m.BancoLocal = m.BancoServer = ConfigBancoDados();
    m.BancoLocal.Maquina = QStringLiteral("LOCALHOST");
    m.BancoServer.Path = dir.path() + QStringLiteral("/DATA/BD/");
    for (const char* nome : {"PEMUPDV.FDB", "PEMUPDV_SERVER.FDB"}) {
        Conexao c;
        c.BancoDados = dir.path() + QStringLiteral("/DATA/BD/") + QLatin1String(nome);
        if (!c.crieBanco()) return false;
    }
    return BD().FB_IniciarBancoLocal() && BD().FB_IniciarBancoSERVER() && TBDVersion::AtualizarEstruturaBD();
}

// A server that lives for a while: started by `inicie` (false: it could not be), made to die by
// `mate` at a different moment of the 2-second read cycle each time, while the till waits on its
// row. Reports the median from the death to the till's "no server" beside the floor `olhe` (the
// till's one look at the server) plus one read of the row.
void MecaAviso(benchmark::State& state, const std::function<bool()>& inicie, const std::function<void()>& mate,
               const std::function<void()>& olhe) {
    std::vector<double> ms;
    int vez = 0;
    for (auto _ : state) {
        if (!inicie()) {
            state.SkipWithError("the server was not started");
            break;
        }
        QElapsedTimer morte;
        QTimer::singleShot(2500 + (vez++ % 5) * 400, [&] {
            mate();
            morte.start();
        });
        EsperaDocumentoDFe espera(TipoDFe::NFCe, leiaLinhaParada, AguardeMilissegundos);
        const EsperaDocumentoDFe::Resultado r = espera.aguarde(1);
        if (r != EsperaDocumentoDFe::Resultado::SemServidor || !morte.isValid()) {
            state.SkipWithError("the wait did not end on the dead server");
            break;
        }
        ms.push_back(double(morte.nsecsElapsed()) / 1e6);
    }
    std::vector<double> piso;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        olhe();
        LeituraEsperaDFe l;
        leiaLinhaParada(1, l);
        piso.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    if (ms.empty()) return;
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["objetivo_ms"] = 5000;
    RelateRazao(state, PercentilMs(ms, 0.5), PercentilMs(piso, 0.5));
}

}  // namespace

static void BM_CaixaAvisaServidorCaido(benchmark::State& state) {
    AplicacaoBench();
    ConfigRequisicoesTCP& c = configRequisicoesTCP();
    const ConfigRequisicoesTCP antes = c;
    int porta = 0;
    c.ServidorTCPHabilitado = true;
    c.leiaPorta = [&porta](const QString&) { return QString::number(porta); };
    std::unique_ptr<QTcpServer> servidor;
    MecaAviso(
        state,
        [&] {
            servidor = std::make_unique<QTcpServer>();
            servidor->listen(QHostAddress::LocalHost, 0);
            porta = servidor->serverPort();
            return porta > 0;
        },
        [&] { servidor->close(); }, [] { DFe_ServidorPDVAtende(QString()); });
    c = antes;
}
BENCHMARK(BM_CaixaAvisaServidorCaido)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The same on a till without the TCP road: the server's sign of life in the database, let go (a
// killed server's goes when the till attaches to ask). Its look has an attachment of its own.
static void BM_CaixaSemTCPAvisaServidorCaido(benchmark::State& state) {
    AplicacaoBench();
    QTemporaryDir dir;
    if (!prepareBancoServidor(dir)) {
        state.SkipWithError("server database not made");
        return;
    }
    ConfigRequisicoesTCP& c = configRequisicoesTCP();
    const ConfigRequisicoesTCP antes = c;
    c.ServidorTCPHabilitado = false;
    VidaServidorPDV vida;
    MecaAviso(
        state, [&] { return vida.inicie(QStringLiteral("SRVBENCH")); }, [&] { vida.encerre(); },
        [] { ConsulteVidaServidorPDV(QStringLiteral("SRVBENCH")); });
    c = antes;
    vida.encerre();
    TBD::libere();
}
BENCHMARK(BM_CaixaSemTCPAvisaServidorCaido)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace servidor_caido_bench
