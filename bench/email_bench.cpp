// The customer e-mail pass of 100 coupons against our mail relay over STARTTLS, run by the e-mail
// thread, while the server's main thread runs its event loop: the longest the main thread waited
// between two ticks of a 10 ms timer (the pass must never hold it past 50 ms), beside the same
// loop with nothing else running as the floor.
#include "apoio_bench.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/schema/bdversion.h"
#include "pdvserver/email/simulador/smtp_simulado.h"
#include "pdvserver/email/thr_envio_email.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

namespace email_bench {

namespace {

struct Estacao {
    QTemporaryDir dir;
    QThread threadRelay;
    ServidorSMTPSimulado* relay = nullptr;
    bool pronta = false;

    Estacao() {
        AplicacaoBench();
        EstadoMain& m = frmMain();
        m.definaPastas(dir.path());
        for (const QString& p : {m.PastaPDV, m.PastaLog, m.PastaDados}) QDir().mkpath(p);
        m.NomeFantasia = QStringLiteral("POSTO BENCH");
        m.CNPJ = QStringLiteral("12.345.678/0001-95");
        m.BancoServer = ConfigBancoDados();
        m.BancoServer.Path = dir.path() + "/SERVIDOR/";
        QDir().mkpath(m.BancoServer.Path);
        Conexao c;
        c.BancoDados = m.BancoServer.Path + "PEMUPDV_SERVER.FDB";
        c.crieBanco();
        BD().FB_IniciarBancoSERVER();
        for (const Passo& p : TBDVersion::Passos())
            if (p.banco == BancoEsquema::Servidor) TBDVersion::RodePasso(p);
        relay = new ServidorSMTPSimulado(dir.path() + "/SMTP/");
        relay->moveToThread(&threadRelay);
        threadRelay.start();
        bool ouvindo = false;
        QMetaObject::invokeMethod(relay, [&] { ouvindo = relay->listen(QHostAddress::LocalHost, 0); },
                                  Qt::BlockingQueuedConnection);
        pronta = ouvindo;
    }
    ~Estacao() {
        QMetaObject::invokeMethod(relay, [this] { delete relay; }, Qt::BlockingQueuedConnection);
        threadRelay.quit();
        threadRelay.wait();
    }

    // 100 fresh coupons of identified customers, not yet mailed.
    bool cupons(int primeiro) {
        for (int k = primeiro; k < primeiro + 100; ++k) {
            ConsultaPtr q;
            TransacaoPtr t;
            BD().FB_CriarQueryServer(q, t);
            q->definaSQL(QStringLiteral(
                "insert into CUPOM_MAIN (INDEXFIELD, SERVER_FLUSH, DATA, HORA, NUMERO_COO, NUMERO_CCF, CLIENTE_COD, "
                "CLIENTE_CODPEMU, CLIENTE_NOME, TOTAL) values (:K, 0, :D, 600, :K, 1, 1, 1, 'CLIENTE', 10)"));
            q->parametro("K", k);
            q->parametro("D", ReturnDiaSerialHoje());
            if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) return false;
        }
        return true;
    }

    OpcoesEmail opcoes() const {
        OpcoesEmail o;
        o.Ativo = true;
        o.Servidor = QStringLiteral("localhost");
        o.Porta = relay->serverPort();
        o.STARTTLS = o.Autenticar = true;
        o.Remetente = QStringLiteral("posto@exemplo.com.br");
        o.Usuario = relay->usuario;
        o.Senha = relay->senha;
        o.CertificadosConfiaveis = {relay->certificado()};
        return o;
    }
};

Estacao& estacao() {
    static Estacao e;
    return e;
}

// Runs the main thread's loop with a 10 ms timer until termine says so; the longest gap in ms.
double maiorEspera(const std::function<bool()>& termine) {
    QEventLoop laco;
    QElapsedTimer relogio;
    relogio.start();
    qint64 anterior = 0, maior = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        const qint64 agora = relogio.elapsed();
        maior = std::max(maior, agora - anterior);
        anterior = agora;
        if (termine()) laco.quit();
    });
    t.start(10);
    laco.exec();
    return double(maior);
}

void BM_EsperaLacoPrincipal_Piso(benchmark::State& state) {
    if (!estacao().pronta) {
        state.SkipWithError("estação não preparada");
        return;
    }
    double pior = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        pior = std::max(pior, maiorEspera([&] { return t.elapsed() > 2000; }));
    }
    state.counters["maior_espera_ms"] = pior;
}

void BM_EsperaLacoPrincipal_PasseEmail100(benchmark::State& state) {
    Estacao& e = estacao();
    if (!e.pronta) {
        state.SkipWithError("estação não preparada");
        return;
    }
    static int proximo = 1;
    double pior = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!e.cupons(proximo)) {
            state.SkipWithError("cupons não gravados");
            return;
        }
        proximo += 100;
        const QString pasta = e.dir.path() + QStringLiteral("/MAIL%1/").arg(proximo);
        QDir().mkpath(pasta);
        Thr_Envio_Email::Parametros p;
        p.opcoes = e.opcoes();
        p.pastaEmail = pasta;
        p.servicos.emailCliente = [](int) { return QStringLiteral("cliente@exemplo.com.br"); };
        p.intervaloMs = 600000;
        Thr_Envio_Email thread(std::move(p));
        state.ResumeTiming();
        thread.start();
        pior = std::max(pior, maiorEspera([&] { return thread.passes() >= 1; }));
    }
    state.counters["maior_espera_ms"] = pior;
}

}  // namespace

BENCHMARK(BM_EsperaLacoPrincipal_Piso)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EsperaLacoPrincipal_PasseEmail100)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace email_bench
