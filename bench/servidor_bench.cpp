// A till's request to the PDV server's trigger listener and its answer on the loopback, beside a
// bare loopback TCP exchange of the same shape (connect, send, first answer, close) as the floor;
// and eight tills sending a thousand requests each at once. The listener runs on a thread of its
// own, as the server program would; each run reports its median and 95th percentile.
#include "apoio_bench.h"

#include "server/links/requisicao_tcp.h"
#include "pdvserver/gatilho_fila.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace servidor_bench {

namespace {

double percentilServidor(std::vector<double> amostras, double p) {
    if (amostras.empty()) return 0;
    std::sort(amostras.begin(), amostras.end());
    return amostras[size_t(p * double(amostras.size() - 1))];
}

// The trigger listener on a free port, in a thread of its own.
class GatilhoEmThread {
public:
    GatilhoEmThread() {
        configRequisicoesTCP().gravePorta = [](const QString&, const QString&) { return true; };
        thread_.start();
        gatilho_ = new GatilhoFilaEmissao;
        gatilho_->moveToThread(&thread_);
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost, 0);
        porta_ = livre.serverPort();
        livre.close();
        QMetaObject::invokeMethod(gatilho_, [this] { aberto_ = gatilho_->AbraPortaTCPFilaEmissao(porta_); },
                                  Qt::BlockingQueuedConnection);
    }
    ~GatilhoEmThread() {
        QMetaObject::invokeMethod(gatilho_, [this] { delete gatilho_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
        configRequisicoesTCP() = ConfigRequisicoesTCP();
    }
    bool aberto() const { return aberto_; }
    int porta() const { return porta_; }

private:
    QThread thread_;
    GatilhoFilaEmissao* gatilho_ = nullptr;
    int porta_ = 0;
    bool aberto_ = false;
};

// The floor: a listener that answers every read at once with the same answer.
class EcoEmThread {
public:
    EcoEmThread() {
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
                        s->write(RespostaRequisicaoOK());
                    });
                }
            });
        }, Qt::BlockingQueuedConnection);
    }
    ~EcoEmThread() {
        QMetaObject::invokeMethod(servidor_, [this] { delete servidor_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    int porta() const { return porta_; }

private:
    QThread thread_;
    QTcpServer* servidor_ = nullptr;
    int porta_ = 0;
};

QStringList linhasDoDisparo() {
    return LinhasDoTexto(QString::fromLatin1(
        MonteRequisicaoTCP({QStringLiteral("ACTION=DISPARO_FILA_ONLINE"), QStringLiteral("CICLOS=10")}, 5, QStringLiteral("PDV01"))));
}

void BM_RequisicaoGatilhoEResposta(benchmark::State& state) {
    AplicacaoBench();
    GatilhoEmThread servidor;
    if (!servidor.aberto()) {
        state.SkipWithError("the listener did not open");
        return;
    }
    const QStringList linhas = linhasDoDisparo();
    std::vector<double> us;
    QString saida;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const bool ok = EnvieRequisicaoTCPHost(linhas, 5, saida, QStringLiteral("127.0.0.1"), servidor.porta());
        us.push_back(double(t.nsecsElapsed()) / 1e3);
        if (!ok || !saida.startsWith(QLatin1String("RESULT=OK"))) state.SkipWithError("no answer");
    }
    state.counters["p50_us"] = percentilServidor(us, 0.50);
    state.counters["p95_us"] = percentilServidor(us, 0.95);
}
BENCHMARK(BM_RequisicaoGatilhoEResposta)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_IdaEVoltaTCPNua(benchmark::State& state) {
    AplicacaoBench();
    EcoEmThread eco;
    std::vector<double> us;
    const QByteArray pedido = BytesDasLinhas(linhasDoDisparo());
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(eco.porta()));
        const bool ok = s.waitForConnected(5000) && s.write(pedido) == pedido.size() && s.waitForReadyRead(5000) &&
                        !s.readAll().isEmpty();
        s.abort();
        us.push_back(double(t.nsecsElapsed()) / 1e3);
        if (!ok) state.SkipWithError("no echo");
    }
    state.counters["p50_us"] = percentilServidor(us, 0.50);
    state.counters["p95_us"] = percentilServidor(us, 0.95);
}
BENCHMARK(BM_IdaEVoltaTCPNua)->Unit(benchmark::kMicrosecond)->Iterations(2000);

constexpr int TillsAoMesmoTempo = 8;
constexpr int RequisicoesPorTill = 1000;

void BM_OitoTillsMilRequisicoesCada(benchmark::State& state) {
    AplicacaoBench();
    GatilhoEmThread servidor;
    if (!servidor.aberto()) {
        state.SkipWithError("the listener did not open");
        return;
    }
    const QStringList linhas = linhasDoDisparo();
    double segundos = 0;
    int perdidas = 0;
    for (auto _ : state) {
        std::atomic<int> respondidas{0};
        std::vector<std::unique_ptr<QThread>> tills;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < TillsAoMesmoTempo; ++i) {
            tills.emplace_back(QThread::create([&] {
                QString saida;
                for (int r = 0; r < RequisicoesPorTill; ++r)
                    if (EnvieRequisicaoTCPHost(linhas, 5, saida, QStringLiteral("127.0.0.1"), servidor.porta()) &&
                        saida.startsWith(QLatin1String("RESULT=OK")))
                        ++respondidas;
            }));
            tills.back()->start();
        }
        for (auto& till : tills) till->wait();
        segundos += double(t.nsecsElapsed()) / 1e9;
        perdidas += TillsAoMesmoTempo * RequisicoesPorTill - respondidas;
    }
    const double total = double(state.iterations()) * TillsAoMesmoTempo * RequisicoesPorTill;
    state.counters["requisicoes_s"] = total / segundos;
    state.counters["perdidas"] = perdidas;
    if (perdidas > 0) state.SkipWithError("requests lost");
}
BENCHMARK(BM_OitoTillsMilRequisicoesCada)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

}  // namespace servidor_bench
