// The handheld terminals' fueling payment page (session, automation database, sales period and
// the card request form) through our bridge stand-in, with eight terminals asking at once, each
// from its own loopback address; beside its floor in the same run: the same HTTP exchanges with a
// listener that answers at once. Reports each one's median and 95th percentile, the ratio, and
// whether the 95th percentile stays under the 150 ms a terminal may wait.
#include "apoio_bench.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/verificacao.h"
#include "data/automacao/esquema_automacao.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/schema/bdversion.h"
#include "data/transacao.h"
#include "handheld/ponte_simulada.h"
#include "handheld/servidor_pos.h"
#include "registry/employees/funcionarios.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace terminais_pos_bench {

namespace {

constexpr int Terminais = 8;
constexpr int PedidosPorTerminal = 40;
constexpr double LimiteMs = 150;
const QByteArray Segredo = "segredo-do-bench";

double Percentil(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

QString Ip(int i) { return QStringLiteral("127.0.0.%1").arg(i + 2); }

// Each terminal sends its requests one after the other, all terminals at once; the time of every
// exchange, from the connection to the answer's end, in milliseconds.
std::vector<double> Rodada(quint16 porta, const std::function<QByteArray(int)>& caminho, int pedidos, bool& ok) {
    std::vector<double> ms;
    int faltam = Terminais;
    QEventLoop laco;
    struct Terminal {
        int feitos = 0;
        QElapsedTimer t;
        QByteArray resposta;
    };
    std::vector<Terminal> t(Terminais);
    std::function<void(int)> envie = [&](int i) {
        auto* s = new QTcpSocket;
        if (!s->bind(QHostAddress(Ip(i)), 0)) ok = false;
        t[size_t(i)].resposta.clear();
        t[size_t(i)].t.start();
        QObject::connect(s, &QTcpSocket::readyRead, s, [&, s, i] { t[size_t(i)].resposta += s->readAll(); });
        QObject::connect(s, &QTcpSocket::disconnected, s, [&, s, i] {
            Terminal& x = t[size_t(i)];
            ms.push_back(double(x.t.nsecsElapsed()) / 1e6);
            if (!x.resposta.startsWith("HTTP/1.1 200")) ok = false;
            s->deleteLater();
            if (++x.feitos < pedidos)
                envie(i);
            else if (--faltam == 0)
                laco.quit();
        });
        s->connectToHost(QHostAddress::LocalHost, porta);
        s->write("GET /" + caminho(i) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Browser_POS-SiTef/B04.01.00/VX690/7000000" +
                 QByteArray::number(i) + "/x\r\nConnection: close\r\n\r\n");
    };
    for (int i = 0; i < Terminais; ++i) envie(i);
    QTimer::singleShot(120000, &laco, [&] {
        ok = false;
        laco.quit();
    });
    laco.exec();
    return ms;
}

struct Estacao {
    QTemporaryDir dir;
    Conexao aut;
    std::unique_ptr<PontePOSSimulada> ponte;
    std::unique_ptr<ServidorPOS> servidor;
    bool pronta = false;

    Estacao() {
        AplicacaoBench();
        EstadoMain& m = frmMain();
        m.definaPastas(dir.path());
        for (const QString& p : {m.PastaPDV, m.PastaLog, m.PastaDados}) QDir().mkpath(p);
        m.BancoServer = ConfigBancoDados();
        m.BancoServer.Path = dir.path() + "/SERVIDOR/";
        QDir().mkpath(m.BancoServer.Path);
        const QString bancoServidor = m.BancoServer.Path + "PEMUPDV_SERVER.FDB";
        Conexao c;
        c.BancoDados = bancoServidor;
        c.crieBanco();
        BD().FB_IniciarBancoSERVER();
        for (const Passo& p : TBDVersion::Passos())
            if (p.banco == BancoEsquema::Servidor) TBDVersion::RodePasso(p);
        const QString bancoAut = m.BancoServer.Path + "PEMUDB_AUT.FDB";
        if (!CrieBancoAutomacao(bancoAut)) return;
        aut.BancoDados = bancoAut;
        if (!aut.conecte()) return;
        RegFuncionario f;
        f.grave<"INDEXFIELD">(1);
        f.grave<"CODIGO">(12);
        f.grave<"CODIGOPEMU">(1012);
        f.grave<"NOME">(QStringLiteral("VENDEDOR BENCH"));
        f.grave<"SENHA">(QString::number(ReturnCodigoSenha("4321")));
        if (GraveFuncionario(f) != 0) return;
        ponte = std::make_unique<PontePOSSimulada>(QHostAddress::LocalHost, 0, Segredo);
        if (!ponte->escute() || !ponte->conecteSessoes(bancoServidor)) return;
        ServidorPOS::Parametros p;
        p.config.EnderecoServidorPHP = ponte->endereco();
        p.bancoServidor = bancoServidor;
        p.bancoAutomacao = bancoAut;
        p.segredoPonte = Segredo;
        // As the program: each frame's sequence on the disk before its page.
        p.arquivoSequencias = m.PastaDados + QStringLiteral("PONTE_POS.SEQ");
        p.hostsPonte = {QHostAddress(QHostAddress::LocalHost)};
        p.endereco = QHostAddress::LocalHost;
        p.porta = 0;
        servidor = std::make_unique<ServidorPOS>(p);
        QString motivo;
        if (!servidor->inicie(motivo)) return;
        ponte->definaServidor(servidor->porta());
        pronta = escolhas();
    }
    ~Estacao() {
        if (servidor) servidor->pare();
        servidor.reset();
        ponte.reset();
        aut.desconecte();
        TBD::libere();
    }

    // Each terminal logged in with a fueling of its own chosen.
    bool escolhas() {
        bool ok = true;
        Rodada(ponte->porta(), [](int) { return QByteArray("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321"); }, 1, ok);
        const QDateTime fim = QDateTime::currentDateTime();
        for (int i = 0; i < Terminais && ok; ++i) {
            Transacao t(&aut);
            Consulta q(&aut, &t);
            q.definaSQL(QStringLiteral("insert into ABASTECIMENTOS (INDEXFIELD, BICO, DATA, HORA, PPL, VOLUME, VALOR, "
                                       "VALOR_PAGO) values (%1, '01', %2, %3, 6, 5, 30, 0)")
                            .arg(500 + i)
                            .arg(DataToDiaSerial(fim.date().toString(QStringLiteral("dd/MM/yyyy"))))
                            .arg(fim.time().hour() * 60 + fim.time().minute()));
            ok = q.execute() && t.confirme();
            const QList<std::pair<QString, QString>> campos{
                {"ABASTECIMENTO_INDEXFIELD", QString::number(500 + i)}, {"ABASTECIMENTO_BICO", "1"},
                {"ABASTECIMENTO_COMBUSTIVEL_SIGLA", "GC"}, {"ABASTECIMENTO_VOLUME", "5,000"},
                {"ABASTECIMENTO_PPL", "6,000"}, {"ABASTECIMENTO_VALOR", "30,00"}};
            QHash<QString, QString> sessao;
            for (const auto& [campo, valor] : campos) sessao.insert(campo, valor);
            ok = ok && ponte->GraveRespostaCartao(Ip(i), sessao);
        }
        return ok;
    }
};

// The floor: a listener in a thread of its own that answers every request at once.
class RespostaImediata {
public:
    RespostaImediata() {
        thread_.start();
        servidor_ = new QTcpServer;
        servidor_->moveToThread(&thread_);
        QMetaObject::invokeMethod(servidor_, [this] {
            servidor_->listen(QHostAddress::LocalHost, 0);
            porta_ = servidor_->serverPort();
            QObject::connect(servidor_, &QTcpServer::newConnection, servidor_, [this] {
                while (QTcpSocket* s = servidor_->nextPendingConnection()) {
                    QObject::connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
                    QObject::connect(s, &QIODevice::readyRead, s, [s] {
                        s->readAll();
                        s->write("HTTP/1.1 200 OK\r\nContent-Length: 13\r\nConnection: close\r\n\r\n<html></html>");
                        s->disconnectFromHost();
                    });
                }
            });
        }, Qt::BlockingQueuedConnection);
    }
    ~RespostaImediata() {
        QMetaObject::invokeMethod(servidor_, [this] { delete servidor_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    quint16 porta() const { return porta_; }

private:
    QThread thread_;
    QTcpServer* servidor_ = nullptr;
    quint16 porta_ = 0;
};

void BM_PaginaPagamentoOitoTerminais(benchmark::State& state) {
    Estacao estacao;
    if (!estacao.pronta) {
        state.SkipWithError("the station did not start");
        return;
    }
    RespostaImediata piso;
    std::vector<double> pagina, nua;
    bool ok = true;
    for (auto _ : state) {
        const auto p = Rodada(estacao.ponte->porta(), [](int) { return QByteArray("veruzid.php/req?action=PGAB_TEFDEB"); },
                              PedidosPorTerminal, ok);
        pagina.insert(pagina.end(), p.begin(), p.end());
        const auto n = Rodada(piso.porta(), [](int) { return QByteArray("veruzid.php/req?action=PGAB_TEFDEB"); },
                              PedidosPorTerminal, ok);
        nua.insert(nua.end(), n.begin(), n.end());
    }
    if (!ok) state.SkipWithError("a terminal got no page");
    const double p95 = Percentil(pagina, 0.95), pisoP50 = Percentil(nua, 0.50);
    state.counters["p50_ms"] = Percentil(pagina, 0.50);
    state.counters["p95_ms"] = p95;
    state.counters["piso_p50_ms"] = pisoP50;
    state.counters["piso_p95_ms"] = Percentil(nua, 0.95);
    state.counters["razao_p95_piso"] = pisoP50 > 0 ? p95 / pisoP50 : 0;
    state.counters["abaixo_150ms"] = p95 < LimiteMs ? 1 : 0;
}
BENCHMARK(BM_PaginaPagamentoOitoTerminais)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

}  // namespace terminais_pos_bench
