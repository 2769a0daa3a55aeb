// The till's requests through the COMM channel against the simulated back office, a program of
// its own, on a communication database of the private Firebird server: a round trip of each kind,
// the notice that makes the back office answer at once, and the back office timing out, refusing
// and answering garbage.
#include "common/estado.h"
#include "data/bd.h"
#include "data_server/servidor_teste.h"
#include "server/links/comm.h"
#include "server/links/frm_server.h"
#include "support/espera_teste.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

class RetaguardaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ServidorDeTeste::disponivel())
            GTEST_SKIP() << "PDV_FBSERVER not set: run through ctest, which starts the server";
        ASSERT_NO_FATAL_FAILURE(servidor.prepare());
        servidor.criadora.desconecte();
        EstadoMain& e = frmMain();
        e.BancoComm = e.BancoServer;
        e.BDCommConectado = false;
        e.NomeMaquina = "CAIXA01";
        e.VersaoSistema = "3.10.200";
        pasta = estacao.pasta() + "RETAGUARDA/";
        QDir().mkpath(pasta);
        comm.intervaloMs = 100;
    }
    void TearDown() override {
        if (retaguarda.state() != QProcess::NotRunning) {
            retaguarda.terminate();
            if (!retaguarda.waitForFinished(5000)) retaguarda.kill();
            retaguarda.waitForFinished(2000);
        }
        TBD::libere();
    }
    // Starts the back office; its notice port (0 without one).
    int inicie(int intervaloMs, bool comAviso) {
        QStringList args{servidor.stringConexao().replace("PEMUPDV_SERVER.FDB", "PEMUCOMM.FDB"), "--senha-arquivo",
                         qEnvironmentVariable("PDV_FBSERVER") + "/senha", "--intervalo", QString::number(intervaloMs),
                         "--pasta", pasta, "--diario", pasta + "retaguarda.jnl"};
        if (comAviso) args << "--porta-aviso" << "0";
        retaguarda.start(PDV_RETAGUARDA, args);
        if (!retaguarda.waitForStarted(10000)) return -1;
        QElapsedTimer t;
        t.start();
        while (!retaguarda.canReadLine() && t.elapsed() < 30000) retaguarda.waitForReadyRead(100);
        const QByteArray linha = retaguarda.readLine().trimmed();
        if (!linha.startsWith("PRONTO ")) {
            ADD_FAILURE() << "back office did not start: " << linha.toStdString()
                          << retaguarda.readAllStandardError().toStdString();
            return -1;
        }
        return linha.mid(7).toInt();
    }
    void marque(const char* arquivo, const QByteArray& conteudo = {}) {
        QFile f(pasta + arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    QByteArray diario() {
        QFile f(pasta + "retaguarda.jnl");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The row of the last request as the back office or the till left it.
    void ultimaLinha(QString& resultado, QString& mensagem, int& processado, int64_t* id = nullptr) {
        Conexao c;
        c.BancoDados = servidor.stringConexao().replace("PEMUPDV_SERVER.FDB", "PEMUCOMM.FDB");
        c.Senha = servidor.senha;
        ASSERT_TRUE(c.conecte());
        Consulta q(&c);
        q.definaSQL("SELECT FIRST 1 ID, RESULTADO, PROCESSO_MENSAGEM, PROCESSADO_DONE FROM COMM ORDER BY ATENDIDO DESC");
        ASSERT_TRUE(q.abra());
        ASSERT_FALSE(q.eof());
        resultado = q.campo("RESULTADO").texto();
        mensagem = q.campo("PROCESSO_MENSAGEM").texto();
        processado = q.campo("PROCESSADO_DONE").inteiro();
        if (id) *id = q.campo("ID").inteiro64();
        q.feche();
        c.desconecte();
    }

    EstacaoTemporaria estacao;
    ServidorDeTeste servidor;
    QString pasta;
    QProcess retaguarda;
    TCOMM comm;
};

TEST_F(RetaguardaTest, RequestsMakeTheRoundTrip) {
    ASSERT_GE(inicie(50, false), 0);
    comm.portaAviso = 0;
    OperadorRoteirizado op;
    TfrmServer srv(comm);
    srv.limiteSegundos = 10;

    CartaoDepSaq cartao;
    ASSERT_TRUE(srv.ConsulteCartaoDepSaq("6037000000000001", cartao));
    EXPECT_EQ(cartao.titular, "MARIA DA SILVA");
    EXPECT_EQ(cartao.saldoFinanceiro, Valor::deInteiro(150));
    EXPECT_EQ(cartao.indexField, 501);
    // A close from the till never overwrites an answer the back office wrote.
    QString resultado, mensagem;
    int processado = 0;
    int64_t id = 0;
    ASSERT_NO_FATAL_FAILURE(ultimaLinha(resultado, mensagem, processado, &id));
    EXPECT_EQ(resultado, "S");
    EXPECT_TRUE(comm.COMM_FecheRequisicao(QString::number(id), u'F', "TIME-OUT DO SERVIDOR"));
    ASSERT_NO_FATAL_FAILURE(ultimaLinha(resultado, mensagem, processado));
    EXPECT_EQ(resultado, "S");
    EXPECT_EQ(mensagem, "CONCLUIDO");

    QStringList comprovante;
    const int64_t saque = srv.EfetueSaqueDepSaq(cartao.indexField, 7, Valor::deInteiro(40), "SAQUE CAIXA \"01\"", 12, comprovante);
    EXPECT_GT(saque, 0);
    EXPECT_TRUE(comprovante.join('|').contains("SALDO: R$ 110,00")) << comprovante.join('|').toStdString();
    // The back office killed and started again keeps its books.
    retaguarda.kill();
    retaguarda.waitForFinished(5000);
    ASSERT_GE(inicie(50, false), 0);
    ASSERT_TRUE(srv.ConsulteCartaoDepSaq("6037000000000001", cartao));
    EXPECT_EQ(cartao.saldoFinanceiro, Valor::deInteiro(110));
    // More than the balance is refused, and the refusal changes nothing.
    EXPECT_EQ(op.pedidos().size(), 0);
    op.responda(mrOk);
    EXPECT_EQ(srv.EfetueSaqueDepSaq(cartao.indexField, 7, Valor::deInteiro(111), "SAQUE", 12, comprovante), -1);
    ASSERT_EQ(op.pedidos().size(), 1);
    EXPECT_EQ(op.pedidos()[0].texto, u"ERRO RETORNADO PELO SERVIDOR COMM:\r\rSALDO INSUFICIENTE"_qs);

    QString corpo, motivo;
    ASSERT_TRUE(MonteItensRequisicao({{"EMISSOR_CPFCNPJ", "52998224725"}, {"EMISSOR_NOME", "MARIA DA SILVA"},
                                      {"BCO", "001"}, {"CHQ", "123456"}, {"VALOR", "150,00"}},
                                     corpo, motivo));
    HistoricoCheque h;
    ASSERT_TRUE(srv.ConsulteHistoricoCheque(0, 0, Valor(), corpo, h));
    EXPECT_GT(h.codigoConsulta, 0);
    EXPECT_TRUE(h.aprovado());
    EXPECT_EQ(h.recebidos.size(), 1);
    EXPECT_EQ(h.aReceber.size(), 1);
    EXPECT_EQ(h.valorConsultado, Valor::deInteiro(150));

    ConsultaChequeArmazenada armazenada;
    ASSERT_TRUE(srv.RetorneConsultaCheque(h.codigoConsulta, Valor::deInteiro(200), armazenada));
    EXPECT_EQ(armazenada.dado("EMISSOR_NOME"), "MARIA DA SILVA");
    EXPECT_EQ(armazenada.valor, Valor::deInteiro(150));
    EXPECT_TRUE(armazenada.valorInferiorVenda);  // consulted for less than the sale
    EXPECT_FALSE(armazenada.permitido);
    EXPECT_EQ(op.pedidos().size(), 1);
}

TEST_F(RetaguardaTest, TheNoticeMakesTheBackOfficeAnswerAtOnceAndGarbageNoticesAreDropped) {
    // The back office polls only once a minute: an answer in time came through the notice.
    const int porta = inicie(60000, true);
    ASSERT_GT(porta, 0);
    frmMain().BancoComm.Maquina = "127.0.0.1";
    comm.portaAviso = porta;
    OperadorRoteirizado op;
    {
        QTcpSocket lixo;
        lixo.connectToHost("127.0.0.1", quint16(porta));
        ASSERT_TRUE(lixo.waitForConnected(5000));
        lixo.write(QByteArray("\xFF[\xFF\xFF" "X\xFF\xFF" "PEMUPDV\xFF\xFF" "1\xFF\xFF\xFE" "A\xFE\xFE" "1\xFE\xFF"
                              "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF" "00\xFF\xFF]\xFF", 50));
        lixo.write(QByteArray(5000, 'Z'));
        lixo.waitForBytesWritten(2000);
    }
    TfrmServer srv(comm);
    srv.limiteSegundos = 10;
    QElapsedTimer t;
    t.start();
    CartaoDepSaq cartao;
    ASSERT_TRUE(srv.ConsulteCartaoDepSaq("6037000000000001", cartao));
    EXPECT_LT(t.elapsed(), 8000);
    const QByteArray j = diario();
    EXPECT_TRUE(j.contains("AVISO DESCARTADO")) << j.toStdString();
    EXPECT_TRUE(j.contains("AVISO PDV-DEPSAQ_CONSULTA_CARTAO")) << j.toStdString();
}

TEST_F(RetaguardaTest, SilentBackOfficeTimesOutAndTheRowIsClosed) {
    ASSERT_GE(inicie(50, false), 0);
    marque("SEM_RESPOSTA.ON");
    comm.portaAviso = 0;
    OperadorRoteirizado op;
    op.responda(mrOk);
    TfrmServer srv(comm);
    srv.limiteSegundos = 1;
    CartaoDepSaq cartao;
    EXPECT_FALSE(srv.ConsulteCartaoDepSaq("6037000000000001", cartao));
    ASSERT_EQ(op.pedidos().size(), 1);
    EXPECT_TRUE(op.pedidos()[0].texto.startsWith(u"ERRO AO COMUNICAR COM O SERVIDOR COMM!"_qs));
    QString resultado, mensagem;
    int processado = 0;
    ASSERT_NO_FATAL_FAILURE(ultimaLinha(resultado, mensagem, processado));
    EXPECT_EQ(resultado, "F");
    EXPECT_EQ(mensagem, "TIME-OUT DO SERVIDOR");
    EXPECT_EQ(processado, 100);
}

TEST_F(RetaguardaTest, AWithdrawalTheTillGaveUpOnIsNeverDone) {
    ASSERT_GE(inicie(50, false), 0);
    // The back office wakes well after the till's limit, however busy the machine.
    marque("ATRASO.ON", "8000");
    comm.portaAviso = 0;
    OperadorRoteirizado op;
    op.responda(mrOk);
    TfrmServer srv(comm);
    srv.limiteSegundos = 1;
    QStringList comprovante;
    EXPECT_EQ(srv.EfetueSaqueDepSaq(501, 7, Valor::deInteiro(40), "SAQUE", 12, comprovante), -1);
    EXPECT_TRUE(comprovante.isEmpty());
    // The back office wakes to a request the till closed: it does nothing of it.
    EXPECT_TRUE(EspereAte([&] { return diario().contains("fechada pelo PDV"); }, 60000)) << diario().toStdString();
    QFile::remove(pasta + "ATRASO.ON");
    srv.limiteSegundos = 10;
    CartaoDepSaq cartao;
    ASSERT_TRUE(srv.ConsulteCartaoDepSaq("6037000000000001", cartao));
    EXPECT_EQ(cartao.saldoFinanceiro, Valor::deInteiro(150));
    QString resultado, mensagem;
    int processado = 0;
    ASSERT_NO_FATAL_FAILURE(ultimaLinha(resultado, mensagem, processado));
    EXPECT_EQ(resultado, "S");  // the card consultation; the withdrawal stays closed by the till
}

TEST_F(RetaguardaTest, TheTillClosesItsRowWithAnyTextAsAParameter) {
    ASSERT_GE(inicie(50, false), 0);
    marque("SEM_RESPOSTA.ON");
    OperadorRoteirizado op;
    ASSERT_TRUE(comm.tabela->disponivel());
    ASSERT_TRUE(comm.tabela->insira(42, "PDV.1:X", "PDV-HCHEQUE", "X", nullptr));
    EXPECT_TRUE(comm.COMM_FecheRequisicao("42", u'N', "CANCELADA POR D'AVILA', RESULTADO='S"));
    QString resultado, mensagem;
    int processado = 0;
    ASSERT_NO_FATAL_FAILURE(ultimaLinha(resultado, mensagem, processado));
    EXPECT_EQ(resultado, "N");
    EXPECT_EQ(mensagem, "CANCELADA POR D'AVILA', RESULTADO='S");
    EXPECT_EQ(processado, 100);
}

TEST_F(RetaguardaTest, RefusalAndGarbageAreReportedAndNothingIsTakenAsDone) {
    ASSERT_GE(inicie(50, false), 0);
    comm.portaAviso = 0;
    OperadorRoteirizado op;
    op.responda(mrOk).responda(mrOk).responda(mrOk).responda(mrOk);
    TfrmServer srv(comm);
    srv.limiteSegundos = 10;
    QStringList comprovante;
    marque("RECUSA.ON");
    EXPECT_EQ(srv.EfetueSaqueDepSaq(501, 7, Valor::deInteiro(40), "SAQUE", 12, comprovante), -1);
    QFile::remove(pasta + "RECUSA.ON");
    marque("LIXO.ON");
    EXPECT_EQ(srv.EfetueSaqueDepSaq(501, 7, Valor::deInteiro(40), "SAQUE", 12, comprovante), -1);
    QFile::remove(pasta + "LIXO.ON");
    marque("ENORME.ON", "70000");
    comm.limiteArquivoResposta = 64 * 1024;
    EXPECT_EQ(srv.EfetueSaqueDepSaq(501, 7, Valor::deInteiro(40), "SAQUE", 12, comprovante), -1);
    EXPECT_TRUE(comprovante.isEmpty());
    ASSERT_EQ(op.pedidos().size(), 4);
    EXPECT_EQ(op.pedidos()[0].texto, u"ERRO RETORNADO PELO SERVIDOR COMM:\r\rREQUISIÇÃO RECUSADA PELO SERVIDOR"_qs);
    EXPECT_TRUE(op.pedidos()[1].texto.startsWith(u"ERRO - RESPOSTA INVÁLIDA DO SERVIDOR COMM!"_qs));
    EXPECT_TRUE(op.pedidos()[2].texto.contains("acima do limite"));
    EXPECT_TRUE(op.pedidos()[3].texto.startsWith(u"ERRO AO COMUNICAR COM O SERVIDOR COMM!"_qs));
}

}  // namespace
