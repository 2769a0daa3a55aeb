// A real Firebird server stopped under a live connection and started again. The shared server of
// the test command serves other suites at the same time, so this one starts and stops a private
// instance of its own (scripts/fbserver.sh) in a temporary folder.
#include "common/estado.h"
#include "common/operador.h"
#include "data/bd.h"
#include "data/frmsemconexaobd.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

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

    // scripts/fbserver.sh on this test's folder; start keeps the port it had before.
    bool servidor(const char* comando) {
        QStringList args{QString::fromLatin1(comando), dir.path()};
        if (porta > 0 && QByteArray(comando) == "start") args << QString::number(porta);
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
    QTest::qWait(2500);
    EXPECT_GE(bd.GuardaServer.tentativas, 1);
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

}  // namespace
