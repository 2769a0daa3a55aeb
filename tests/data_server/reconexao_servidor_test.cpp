// A real Firebird server stopped, or frozen, under a live connection and then back. The shared server of
// the test command serves other suites at the same time, so this one starts and stops a private
// instance of its own (scripts/fbserver.sh) in a temporary folder.
#include "common/estado.h"
#include "common/operador.h"
#include "data/bd.h"
#include "data/frmsemconexaobd.h"
#include "data/vigia_conexoes.h"
#include "support/espera_teste.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"
#include "support/rede_cortavel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Answers every box with OK and notes it; forms that stay up are noted, not shown.
class OperadorQueAceita final : public Operador {
public:
    OperadorQueAceita() { instaleOperador(this); }
    ~OperadorQueAceita() override { instaleOperador(nullptr); }
    RespostaOperador responda(const PedidoOperador& pedido) override {
        caixas << pedido.texto;
        return {mrOk, {}};
    }
    int exibaModal(QDialog&, const QString& nome) override {
        formas << nome;
        return mrOk;
    }
    void exibaNaoModal(QWidget&, const QString& nome) override { formas << nome; }
    QStringList caixas, formas;
};

// The server's process frozen (SIGSTOP) for the scope, let go (SIGCONT) when asked, at the end of
// the scope, or by itself after SegundosCongelado. Should the test still be held
// SegundosLimite after the freeze, the server is killed, which ends any wait on it, and the test
// program ends as failed: no path leaves the test, or the server, hanging.
class ServidorCongelado {
public:
    static constexpr int SegundosCongelado = 20;
    static constexpr int SegundosLimite = 45;

    explicit ServidorCongelado(pid_t pid) : pid_(pid) {
        congelado_ = ::kill(pid_, SIGSTOP) == 0;
        vigia_ = std::thread([this] {
            std::unique_lock<std::mutex> trava(m_);
            if (!cv_.wait_for(trava, std::chrono::seconds(SegundosCongelado), [this] { return solto_; }))
                ::kill(pid_, SIGCONT);
            if (cv_.wait_for(trava, std::chrono::seconds(SegundosLimite - SegundosCongelado), [this] { return fim_; }))
                return;
            std::fprintf(stderr, "test held %d s by a frozen server: server killed\n", SegundosLimite);
            ::kill(pid_, SIGKILL);
            std::_Exit(1);
        });
    }
    ~ServidorCongelado() {
        solte();
        {
            std::lock_guard<std::mutex> trava(m_);
            fim_ = true;
        }
        cv_.notify_all();
        vigia_.join();
    }
    bool congelado() const { return congelado_; }
    void solte() {
        ::kill(pid_, SIGCONT);
        {
            std::lock_guard<std::mutex> trava(m_);
            solto_ = true;
        }
        cv_.notify_all();
    }

private:
    pid_t pid_;
    bool congelado_ = false;
    std::mutex m_;
    std::condition_variable cv_;
    bool solto_ = false, fim_ = false;
    std::thread vigia_;
};

// The pulled link put back by itself after that long, or at the end of the scope.
class LinkQueVolta {
public:
    LinkQueVolta(RedeCortavel& rede, int segundos) : rede_(rede) {
        thread_ = std::thread([this, segundos] {
            std::unique_lock<std::mutex> trava(m_);
            cv_.wait_for(trava, std::chrono::seconds(segundos), [this] { return fim_; });
            rede_.religue();
        });
    }
    ~LinkQueVolta() {
        {
            std::lock_guard<std::mutex> trava(m_);
            fim_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }

private:
    RedeCortavel& rede_;
    std::mutex m_;
    std::condition_variable cv_;
    bool fim_ = false;
    std::thread thread_;
};

class ReconexaoServidorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(servidor("start")) << saida.toStdString();
        porta = leia("porta").toInt();
        ASSERT_GT(porta, 0);
        EstadoMain& e = frmMain();
        e.BancoServer = ConfigBancoDados();
        e.BancoServer.Maquina = QStringLiteral("127.0.0.1");
        e.BancoServer.Porta = porta;
        e.BancoServer.Path = dir.path() + "/data/";
        e.BancoServer.Senha = leia("senha");
        e.BDServerConectado = false;
        Conexao criadora;
        criadora.BancoDados = QStringLiteral("127.0.0.1/%1:%2PEMUPDV_SERVER.FDB").arg(porta).arg(e.BancoServer.Path);
        criadora.Senha = e.BancoServer.Senha;
        ASSERT_TRUE(criadora.crieBanco()) << criadora.erro().texto().toStdString();
        Consulta q(&criadora);
        q.definaSQL("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)");
        ASSERT_TRUE(q.execute()) << q.erro().texto().toStdString();
        criadora.desconecte();
    }
    void TearDown() override {
        if (TfrmSemConexaoBD* tela = TfrmSemConexaoBD::instancia()) delete tela;
        TBD::libere();
        servidor("stop");
    }

    // scripts/fbserver.sh on this test's folder; start keeps the port it had before. The first
    // port is looked for away from the other tests' servers, which walk up from 3051: while this
    // one is stopped, one of them starting would take its port.
    bool servidor(const char* comando) {
        QStringList args{QString::fromLatin1(comando), dir.path()};
        if (QByteArray(comando) == "start")
            args << QString::number(porta > 0 ? porta : 20000 + int(QCoreApplication::applicationPid() % 9000));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(PDV_SCRIPT_FBSERVER), args);
        const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        saida = QString::fromLocal8Bit(p.readAll());
        return ok;
    }
    QString leia(const char* nome) const {
        QFile f(dir.path() + '/' + QString::fromLatin1(nome));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
    }
    // The till goes on with the server: a row written through its connection, and there.
    void escrevaUmaLinha() {
        TBD& bd = BD();
        ConsultaPtr q;
        TransacaoPtr t;
        bd.FB_CriarQueryServer(q, t);
        ASSERT_TRUE(bd.FB_StartTransaction(*t));
        ASSERT_TRUE(bd.FB_ExecSQL({"INSERT INTO T VALUES (1)"}, *q));
        ASSERT_TRUE(bd.FB_COMMIT(*t));
        EXPECT_EQ(conte(), 1);
    }
    int conte() {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        if (!BD().FB_OpenSQL({"SELECT COUNT(*) AS N FROM T"}, *q)) return -1;
        return q->campo("N").inteiro();
    }

    EstacaoTemporaria estacao;
    QTemporaryDir dir;
    QString saida;
    int porta = 0;
};

TEST_F(ReconexaoServidorTest, ServidorParadoEReiniciadoSobUmaConexaoViva) {
    OperadorQueAceita op;
    TBD& bd = BD();
    bd.InstaleTratadoresErro();
    ASSERT_TRUE(bd.FB_IniciarBancoSERVER());
    ASSERT_TRUE(op.caixas.isEmpty()) << op.caixas.join('\n').toStdString();

    // A sale's unit is under way when the server stops.
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryServer(q, t);
    ASSERT_TRUE(bd.FB_StartTransaction(*t));
    ASSERT_TRUE(bd.FB_ExecSQL({"INSERT INTO T VALUES (1)"}, *q));
    ASSERT_TRUE(servidor("stop")) << saida.toStdString();

    EXPECT_FALSE(bd.FB_ExecSQL({"INSERT INTO T VALUES (2)"}, *q)) << "the interrupted statement fails";
    EXPECT_TRUE(q->erro().conexaoPerdida);
    ASSERT_FALSE(op.caixas.isEmpty());
    EXPECT_TRUE(op.caixas[0].startsWith(QStringLiteral("ATENÇÃO - SEM CONEXÃO COM O BANCO DE DADOS SERVER !!!")))
        << op.caixas[0].toStdString();
    EXPECT_TRUE(bd.IB_Connection_Reconexao_SERVER.isActive());
    EXPECT_FALSE(bd.FB_COMMIT(*t)) << "the unit is gone";

    // The watch sees the server gone and puts up the lost-connection screen.
    bd.AtiveChecagemConexao();
    bd.Checagem_Conexao_BDTimer();
    EXPECT_EQ(op.formas, QStringList{TfrmSemConexaoBD::NomeForma});

    // While the server is away every attempt fails and the timer goes on.
    EXPECT_TRUE(EspereAte([&] { return bd.GuardaServer.tentativas >= 1; }, 60000));
    EXPECT_FALSE(bd.FB_ConexaoSERVERAtiva(false));

    ASSERT_TRUE(servidor("start")) << saida.toStdString();
    ASSERT_EQ(leia("porta").toInt(), porta) << "the server came back on another port";
    EXPECT_TRUE(QTest::qWaitFor([&] { return bd.FB_ConexaoSERVERAtiva(false); }, 30000)) << "the till reconnects";
    EXPECT_EQ(bd.GuardaServer.tentativas, 0);
    EXPECT_FALSE(bd.IB_Connection_Reconexao_SERVER.isActive());

    // The screen finds the connection back and closes.
    TfrmSemConexaoBD* tela = TfrmSemConexaoBD::instancia();
    ASSERT_TRUE(tela);
    tela->logica().aguarde = [](int) {};
    tela->TimerTimer();
    EXPECT_FALSE(tela->logica().visivel());
    tela->TimerTimer();
    EXPECT_EQ(TfrmSemConexaoBD::instancia(), nullptr);
    bd.Checagem_Conexao_BD.stop();

    // Nothing of the interrupted unit was stored, and its commit still says so.
    EXPECT_EQ(conte(), 0);
    EXPECT_FALSE(bd.FB_COMMIT(*t));
    // Done again as a whole, each row is stored once.
    ASSERT_TRUE(bd.FB_StartTransaction(*t));
    ASSERT_TRUE(bd.FB_ExecSQL({"INSERT INTO T VALUES (1)"}, *q));
    ASSERT_TRUE(bd.FB_ExecSQL({"INSERT INTO T VALUES (2)"}, *q));
    ASSERT_TRUE(bd.FB_COMMIT(*t));
    EXPECT_EQ(conte(), 2);

    // A key violation leaves the shared connection up, and a unit open on it goes on.
    const int caixas = int(op.caixas.size());
    ASSERT_TRUE(bd.FB_StartTransaction(*t));
    ASSERT_TRUE(bd.FB_ExecSQL({"INSERT INTO T VALUES (3)"}, *q));
    ConsultaPtr q2;
    TransacaoPtr t2;
    bd.FB_CriarQueryServer(q2, t2);
    EXPECT_FALSE(bd.FB_ExecSQLProtegidoSilencioso({"INSERT INTO T VALUES (1)"}, *q2, *t2));
    EXPECT_FALSE(q2->erro().conexaoPerdida);
    EXPECT_EQ(op.caixas.size(), caixas) << "no box for a key violation";
    EXPECT_FALSE(bd.IB_Connection_Reconexao_SERVER.isActive());
    EXPECT_TRUE(bd.FB_COMMIT(*t));
    EXPECT_EQ(conte(), 3);
}

// The server's process frozen under the till, then let go: the till's call ends within a bound as
// a lost connection, the lost-connection screen goes up without waiting for the watch's tick,
// the till keeps answering while the server is silent, and once the server answers the
// connection is back at once, with the screen gone.
TEST_F(ReconexaoServidorTest, ServidorQueParaDeResponderNaoPrendeOCaixa) {
    OperadorQueAceita op;
    TBD& bd = BD();
    bd.InstaleTratadoresErro();
    ASSERT_TRUE(bd.FB_IniciarBancoSERVER());
    bd.AtiveChecagemConexao();
    const pid_t pid = leia("server.pid").toInt();
    ASSERT_GT(pid, 0);
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryServer(q, t);

    ServidorCongelado congelado(pid);
    ASSERT_TRUE(congelado.congelado());
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(bd.FB_ExecSQL({"INSERT INTO T VALUES (1)"}, *q));
    EXPECT_LT(relogio.elapsed(), 9000) << "the call on a silent server ends within a bound";
    EXPECT_TRUE(q->erro().conexaoPerdida);
    EXPECT_TRUE(QTest::qWaitFor([&] { return op.formas.contains(TfrmSemConexaoBD::NomeForma); }, 3000))
        << "the lost-connection screen goes up without waiting for the watch's next tick";
    TfrmSemConexaoBD* tela = TfrmSemConexaoBD::instancia();
    ASSERT_TRUE(tela);
    tela->logica().aguarde = [](int) {};

    // While the server is silent, the attempts to reconnect fail at once: nothing holds the till.
    qint64 maiorIntervalo = 0;
    QElapsedTimer desdeUltimo;
    desdeUltimo.start();
    QTimer batida;
    QObject::connect(&batida, &QTimer::timeout, [&] { maiorIntervalo = qMax(maiorIntervalo, desdeUltimo.restart()); });
    batida.start(50);
    QTest::qWait(4000);
    batida.stop();
    maiorIntervalo = qMax(maiorIntervalo, desdeUltimo.elapsed());  // a wait may outlast the last beat
    EXPECT_LT(maiorIntervalo, 1500) << "the till stood still while the server was silent";
    EXPECT_GE(bd.GuardaServer.tentativas + tela->logica().tentativas(), 1);
    EXPECT_FALSE(bd.FB_ConexaoSERVERAtiva(false));
    EXPECT_TRUE(tela->logica().visivel());

    congelado.solte();
    relogio.restart();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bd.FB_ConexaoSERVERAtiva(false); }, 10000));
    EXPECT_LT(relogio.elapsed(), 2500) << "reconnected as soon as the server answers";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tela->logica().visivel(); }, 10000));
    EXPECT_LT(relogio.elapsed(), 4000) << "the screen is gone as soon as the server answers";
    EXPECT_EQ(bd.GuardaServer.tentativas, 0);

    // The till goes on with the server.
    ASSERT_NO_FATAL_FAILURE(escrevaUmaLinha());
}

// The server's machine cut off the network, as a pulled cable does (the link answers nothing, not
// even a new connection, and resets nothing): the call waiting on it is cut within a few seconds
// instead of the minutes the kernel keeps trying to connect, the lost-connection screen goes up,
// every attempt while the link is down fails at once, and the till is back the moment the link is.
TEST_F(ReconexaoServidorTest, ALinkPulledOutUnderTheTillIsToldWithinSecondsAndTheTillIsBackWithIt) {
    RedeCortavel rede(porta);
    ASSERT_TRUE(rede.ativa());
    frmMain().BancoServer.Porta = rede.porta();
    OperadorQueAceita op;
    TBD& bd = BD();
    bd.InstaleTratadoresErro();
    ASSERT_TRUE(bd.FB_IniciarBancoSERVER());
    bd.AtiveChecagemConexao();
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryServer(q, t);
    ASSERT_EQ(conte(), 0);
    // Another database of the same server, attached through the same link.
    {
        Conexao criadora;
        criadora.BancoDados = QStringLiteral("127.0.0.1/%1:%2OUTRO.FDB").arg(porta).arg(frmMain().BancoServer.Path);
        criadora.Senha = frmMain().BancoServer.Senha;
        ASSERT_TRUE(criadora.crieBanco()) << criadora.erro().texto().toStdString();
    }
    Conexao vizinha;
    vizinha.BancoDados = QStringLiteral("127.0.0.1/%1:%2OUTRO.FDB").arg(rede.porta()).arg(frmMain().BancoServer.Path);
    vizinha.Senha = frmMain().BancoServer.Senha;
    ASSERT_TRUE(vizinha.conecte()) << vizinha.erro().texto().toStdString();

    rede.corte();
    // The kernel's SYN retries would hold the watch's question for two minutes, and the call with
    // it: the link comes back by itself only after SegundosLimite, so a call held shows as one not
    // cut, and the test never hangs.
    LinkQueVolta volta(rede, 30);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(bd.FB_ExecSQL({"INSERT INTO T VALUES (1)"}, *q));
    EXPECT_LT(relogio.elapsed(), 5000) << "the call on a cut link ends within a few seconds";
    EXPECT_TRUE(q->erro().conexaoPerdida);
    EXPECT_EQ(op.caixas.size(), 1) << op.caixas.join('\n').toStdString();
    // The server is known silent: a call on another of its databases is cut at once, not after a
    // question of its own.
    relogio.restart();
    {
        Consulta vq(&vizinha);
        vq.definaSQL(QStringLiteral("select 1 from RDB$DATABASE"));
        EXPECT_FALSE(vq.abra());
        EXPECT_TRUE(vq.erro().conexaoPerdida);
    }
    EXPECT_LT(relogio.elapsed(), 1000) << "a call on another database of the silent server waited its own question";
    EXPECT_TRUE(QTest::qWaitFor([&] { return op.formas.contains(TfrmSemConexaoBD::NomeForma); }, 3000));
    TfrmSemConexaoBD* tela = TfrmSemConexaoBD::instancia();
    ASSERT_TRUE(tela);
    tela->logica().aguarde = [](int) {};
    // An attach while the link is down fails at once: the start of a till, the claims' renewal.
    relogio.restart();
    Conexao outra;
    outra.BancoDados = QStringLiteral("127.0.0.1/%1:%2PEMUPDV_SERVER.FDB").arg(rede.porta()).arg(frmMain().BancoServer.Path);
    outra.Senha = frmMain().BancoServer.Senha;
    EXPECT_FALSE(outra.conecte());
    EXPECT_TRUE(outra.erro().conexaoPerdida);
    EXPECT_LT(relogio.elapsed(), 3000) << "an attach on a cut link ends within the bound";
    EXPECT_TRUE(EspereAte([&] { return bd.GuardaServer.tentativas + tela->logica().tentativas() >= 1; }, 10000));
    EXPECT_FALSE(bd.FB_ConexaoSERVERAtiva(false));
    EXPECT_EQ(op.caixas.size(), 1) << "the loss is told once: " << op.caixas.join('\n').toStdString();

    rede.religue();
    relogio.restart();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bd.FB_ConexaoSERVERAtiva(false); }, 15000));
    EXPECT_LT(relogio.elapsed(), 5000) << "reconnected soon after the link is back";
    ASSERT_NO_FATAL_FAILURE(escrevaUmaLinha());
}

// Where a database string leads, and what its port says within the bound.
TEST_F(ReconexaoServidorTest, TheReachOfAServerIsAnswerRefusalSilenceOrNoNetworkAtAll) {
    RedeCortavel rede(porta);
    ASSERT_TRUE(rede.ativa());
    QTcpServer fechada;
    ASSERT_TRUE(fechada.listen(QHostAddress::LocalHost, 0));
    const int semNinguem = fechada.serverPort();
    fechada.close();
    using A = VigiaConexoes::Alcance;
    const struct {
        QString banco;
        A esperado;
    } casos[] = {
        {QStringLiteral("127.0.0.1/%1:/x/PEMUPDV_SERVER.FDB").arg(porta), A::Responde},
        {QStringLiteral("localhost/%1:C:\\PEMU\\PEMUPDV_SERVER.FDB").arg(porta), A::Responde},
        {QStringLiteral("inet://127.0.0.1:%1//x/PEMUPDV_SERVER.FDB").arg(porta), A::Responde},
        {QStringLiteral("[::1]/%1:/x.fdb").arg(semNinguem), A::Recusa},
        {QStringLiteral("127.0.0.1/%1:/x.fdb").arg(semNinguem), A::Recusa},
        {QStringLiteral("/data/PEMUPDV_SERVER.FDB"), A::Desconhecido},
        {QStringLiteral("C:\\PEMU\\DATA\\PEMUPDV_SERVER.FDB"), A::Desconhecido},
        {QStringLiteral("127.0.0.1/%1:/x.fdb").arg(rede.porta()), A::Responde},
    };
    for (const auto& c : casos) {
        const A a = VigiaConexoes::AlcanceServidor(c.banco);
        // ::1 may be absent from the machine: no address is no answer.
        if (c.banco.startsWith('[') && a == A::Desconhecido) continue;
        EXPECT_EQ(int(a), int(c.esperado)) << c.banco.toStdString();
    }
    rede.corte();
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(int(VigiaConexoes::AlcanceServidor(QStringLiteral("127.0.0.1/%1:/x.fdb").arg(rede.porta()), 800)),
              int(A::Silencio));
    EXPECT_LT(relogio.elapsed(), 2500);
    rede.religue();
    EXPECT_TRUE(EspereAte([&] {
        return VigiaConexoes::AlcanceServidor(QStringLiteral("127.0.0.1/%1:/x.fdb").arg(rede.porta())) == A::Responde;
    }, 10000));
}

}  // namespace
