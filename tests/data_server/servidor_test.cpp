// The database module against a real Firebird server reached over TCP: the private instance that
// the test command starts (PDV_FBSERVER names its folder, with the files "porta" and "senha").
#include "common/calendario.h"
#include "common/estado.h"
#include "data/bd.h"
#include "servidor_teste.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class ServidorTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ServidorDeTeste::disponivel())
            GTEST_SKIP() << "PDV_FBSERVER not set: run through ctest, which starts the server";
        ASSERT_NO_FATAL_FAILURE(servidor.prepare());
        Transacao t(&servidor.criadora);
        Consulta q(&servidor.criadora, &t);
        q.definaSQL("CREATE TABLE BOMBAS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30))");
        ASSERT_TRUE(q.execute());
        ASSERT_TRUE(t.confirme());
        q.definaSQL("INSERT INTO BOMBAS VALUES (1, 'Bomba 1')");
        ASSERT_TRUE(q.execute());
        ASSERT_TRUE(t.confirme());
    }
    void TearDown() override { TBD::libere(); }
    QString stringConexao() const { return servidor.stringConexao(); }

    // Waits until another attachment runs a statement that begins with the text; false when
    // none does within 10 seconds.
    bool comandoEmExecucao(const QString& inicio) {
        QElapsedTimer limite;
        limite.start();
        while (limite.elapsed() < 10000) {
            Transacao t(&servidor.criadora);  // each read sees the monitoring tables anew
            Consulta q(&servidor.criadora, &t);
            q.definaSQL("SELECT COUNT(*) AS N FROM MON$STATEMENTS WHERE MON$STATE = 1 "
                        "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT STARTING WITH :INICIO");
            q.parametro("INICIO", inicio);
            if (!q.abra()) return false;
            if (q.campo("N").inteiro() > 0) return true;
            q.feche();
            t.desfaca();
            QThread::msleep(5);
        }
        return false;
    }

    EstacaoTemporaria estacao;
    ServidorDeTeste servidor;
    const int& porta = servidor.porta;
    const QString& senha = servidor.senha;
    const QString& pastaBanco = servidor.pastaBanco;
};

TEST_F(ServidorTest, BancoDoServidorIniciadoPelaRede) {
    OperadorRoteirizado op;
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    EXPECT_TRUE(frmMain().BDServerConectado);
    EXPECT_EQ(BD().IB_ConnectionSERVER.BancoDados, stringConexao());
    EXPECT_TRUE(frmMain().VersaoFirebird.startsWith("3.0"));
    EXPECT_TRUE(BD().FB_ConexaoSERVERAtiva(true));
}

TEST_F(ServidorTest, RelogioDoServidorConferido) {
    ASSERT_TRUE(BD().FB_CONNECT_SERVER(false));
    QString data, hora;
    ASSERT_TRUE(BD().FB_LerDataHoraServidor(BD().IB_QuerySERVER, data, hora));
    EXPECT_EQ(data, QDate::currentDate().toString("dd/MM/yyyy"));
    // Server and till run on this one computer: their timestamps agree within a minute.
    const Valor diferenca = BD().FB_DataHoraServidor(BD().IB_QuerySERVER) - ReturnSegundosAgora();
    EXPECT_LT(diferenca < Valor() ? -diferenca : diferenca, Valor::deInteiro(60));
}

TEST_F(ServidorTest, DuasConexoesAoMesmoTempo) {
    ASSERT_TRUE(BD().FB_CONNECT_SERVER(false));
    ConexaoPtr outra = BD().FB_ObterNovaConexaoSERVER();

    ConsultaPtr a;
    TransacaoPtr ta;
    BD().FB_CriarQueryServer(a, ta);
    ConsultaPtr b;
    TransacaoPtr tb;
    BD().FB_CriarQueryConexao(outra.get(), b, tb);

    ASSERT_TRUE(BD().FB_StartTransaction(*ta));
    ASSERT_TRUE(BD().FB_ExecSQL({"UPDATE BOMBAS SET NOME = 'Nova' WHERE ID = 1"}, *a));
    // The other connection does not wait for the row: it fails at once, and still reads the
    // committed name.
    EXPECT_FALSE(BD().FB_ExecSQLProtegidoSilencioso({"UPDATE BOMBAS SET NOME = 'Outra' WHERE ID = 1"}, *b, *tb));
    ASSERT_TRUE(BD().FB_OpenSQL({"SELECT NOME FROM BOMBAS WHERE ID = 1"}, *b));
    EXPECT_EQ(b->campo("NOME").texto(), "Bomba 1");
    ASSERT_TRUE(BD().FB_COMMIT(*ta));
    ASSERT_TRUE(BD().FB_OpenSQL({"SELECT NOME FROM BOMBAS WHERE ID = 1"}, *b));
    EXPECT_EQ(b->campo("NOME").texto(), "Nova");
}

TEST_F(ServidorTest, TransacaoQueEsperaOBloqueio) {
    ASSERT_TRUE(BD().FB_CONNECT_SERVER(false));
    ConexaoPtr outra = BD().FB_ObterNovaConexaoSERVER();
    Transacao dona(&BD().IB_ConnectionSERVER);
    Consulta q(&BD().IB_ConnectionSERVER, &dona);
    q.definaSQL("UPDATE BOMBAS SET NOME = 'Presa' WHERE ID = 1");
    ASSERT_TRUE(q.execute());

    std::atomic<bool> terminou{false};
    bool gravou = false;
    std::thread espera([&] {
        Transacao t(outra.get());
        t.EsperaBloqueio = true;  // as the automation database's transactions do
        Consulta u(outra.get(), &t);
        u.definaSQL("UPDATE BOMBAS SET NOME = 'Depois' WHERE ID = 1");
        gravou = u.execute() && t.confirme();
        terminou = true;
    });
    // The other's statement shows in the server's monitoring tables as running: it waits on the
    // row (with the row free it would have ended at once).
    EXPECT_TRUE(comandoEmExecucao("UPDATE BOMBAS SET NOME = 'Depois'"));
    EXPECT_FALSE(terminou);
    ASSERT_TRUE(dona.desfaca());
    espera.join();
    EXPECT_TRUE(gravou);
}

TEST_F(ServidorTest, ErroDeComandoChegaAoEventoDaConexao) {
    ASSERT_TRUE(BD().FB_CONNECT_SERVER(false));
    QStringList recebidas;
    BD().IB_ConnectionSERVER.definaTratadorErro(
        [&](Conexao&, ErroBD& erro, const QStringList&) { recebidas = erro.mensagens; });
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    EXPECT_FALSE(BD().FB_ExecQueryProtegidoSilencioso(*q, *t));  // no SQL at all: no event
    EXPECT_FALSE(BD().FB_ExecSQLProtegidoSilencioso({"INSERT INTO BOMBAS VALUES (1, 'Repetida')"}, *q, *t));
    ASSERT_FALSE(recebidas.isEmpty());
    EXPECT_TRUE(recebidas[0].startsWith("ISC ERROR CODE:"));
    EXPECT_TRUE(recebidas.join('\n').contains("PRIMARY or UNIQUE KEY"));
}

TEST_F(ServidorTest, SenhaErradaRecusada) {
    frmMain().BancoServer.Senha = QStringLiteral("errada");
    OperadorRoteirizado op;
    op.responda(mrOk);
    EXPECT_FALSE(BD().FB_IniciarBancoSERVER());
    EXPECT_FALSE(frmMain().BDServerConectado);
    ASSERT_EQ(op.pedidos().size(), 1);
    EXPECT_FALSE(op.pedidos()[0].texto.contains("errada"));  // the password is never shown
}

TEST_F(ServidorTest, ServidorForaDoArRecusaAConexao) {
    int livre = 0;
    {
        QTcpServer sonda;  // a port nobody listens on once it is closed
        ASSERT_TRUE(sonda.listen(QHostAddress::LocalHost, 0));
        livre = sonda.serverPort();
    }
    frmMain().BancoServer.Porta = livre;
    {
        OperadorRoteirizado op;
        op.responda(mrOk);
        EXPECT_FALSE(BD().FB_IniciarBancoSERVER());
        EXPECT_FALSE(frmMain().BDServerConectado);
        ASSERT_EQ(op.pedidos().size(), 1);
        EXPECT_EQ(op.pedidos()[0].texto,
                  QStringLiteral("(FIREBIRD.FB_CONNECT)\rErro ao CONECTAR componente de acesso ao banco de dados em \"127.0.0.1/%1:%2PEMUPDV_SERVER.FDB\"! Verifique as configurações de acesso ao banco de dados SERVIDOR.")
                      .arg(livre)
                      .arg(pastaBanco));
    }
    OperadorRoteirizado op;
    EXPECT_FALSE(BD().FB_ConexaoSERVERAtiva(false));
    EXPECT_THROW(BD().FB_ObterNovaConexaoSERVER(), ExcecaoBD);
    Conexao propria;
    ConsultaPtr q;
    TransacaoPtr t;
    EXPECT_FALSE(BD().FB_CriarQueryConexaoVerificada(&propria, q, t));
}

}  // namespace
