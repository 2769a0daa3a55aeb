// The COMM channel's rules with the table in memory: keys, the poll and its time limit, answers,
// and the notice frame that a real socket carries.
#include "server/links/comm.h"
#include "server/links/retaguarda/simulador_retaguarda.h"
#include "server/comm_teste.h"
#include "common/codec.h"
#include "common/estado.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(CanalCOMM, RequestKeyIsTheTickReversed) {
    EXPECT_EQ(GereIDCOMM(40261), 16204);
    EXPECT_EQ(GereIDCOMM(1000), 1);
    EXPECT_EQ(GereIDCOMM(1234567890123456789ULL), 98765432109876);  // 14 digits at most
}

TEST(CanalCOMM, NoProgressForTheLimitClosesTheRowAsTimeOut) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;  // a time-out shows nothing: callers speak for it
    CanalDeTeste c;
    QString resp, arquivo;
    EXPECT_FALSE(c.comm.COMM_SendREQ("PDV-HCHEQUE", "x", {}, 45, resp, arquivo));
    EXPECT_EQ(c.esperas, 31);  // 46.5 s of waiting
    ASSERT_EQ(c.tabela->fechamentos.size(), 1);
    EXPECT_EQ(c.tabela->fechamentos[0].id, 16204);
    EXPECT_EQ(c.tabela->fechamentos[0].resultado, QChar(u'F'));
    EXPECT_EQ(c.tabela->fechamentos[0].mensagem, "TIME-OUT DO SERVIDOR");
    EXPECT_TRUE(resp.isEmpty());
    EXPECT_FALSE(c.comm.janela().visivel);
}

TEST(CanalCOMM, OnlyAChangeOfProgressRestartsTheLimit) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    CanalDeTeste c;
    const QList<int> progresso{10, 10, 20};
    c.tabela->linhaNaLeitura = [&](int n) {
        LinhaCOMM l;
        l.existe = true;
        l.processado = n <= progresso.size() ? progresso[n - 1] : 0;
        l.mensagem = "PROCESSANDO";
        return l;
    };
    QString resp, arquivo;
    EXPECT_FALSE(c.comm.COMM_SendREQ("PDV-HCHEQUE", "x", {}, 3, resp, arquivo));
    // 10 restarts (from 0), the second 10 does not, 20 does; then 0 and 0 pass the 3 s.
    EXPECT_EQ(c.esperas, 5);
}

TEST(CanalCOMM, AnAnswerOtherThanSuccessComesBackWithItsTextAndFile) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    CanalDeTeste c;
    c.tabela->linhaNaLeitura = [](int n) { return n < 3 ? LinhaCOMM{} : LinhaRespondida("N", "SALDO INSUFICIENTE"); };
    c.tabela->temArquivo = true;
    c.tabela->arquivoResposta = "MOTIVO=SALDO\r\n";
    QString resp, arquivo;
    EXPECT_FALSE(c.comm.COMM_SendREQ("PDV-DEPSAQ_SAQUE", u"saque caixa \"a\" ção"_qs, {}, 45, resp, arquivo));
    EXPECT_EQ(resp, "SALDO INSUFICIENTE");
    EXPECT_TRUE(arquivo.endsWith("16204.TMP"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "MOTIVO=SALDO\r\n");
    ASSERT_EQ(c.tabela->inseridas.size(), 1);
    EXPECT_EQ(c.tabela->inseridas[0].texto, u"SAQUE CAIXA \"A\" ÇÃO"_qs);  // stored upper-cased
    EXPECT_EQ(c.tabela->inseridas[0].dono, "PDV." + QString::number(frmMain().NumeroPDV) + ":" + frmMain().NumeroSerieECF);
    EXPECT_TRUE(c.tabela->fechamentos.isEmpty());
}

TEST(CanalCOMM, AnAnswerThatArrivesAsTheTillGivesUpIsTaken) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    CanalDeTeste c;
    c.tabela->resultadoFechamento = 0;  // the server had answered: the close changed nothing
    c.tabela->linhaNaLeitura = [](int n) { return n <= 3 ? LinhaCOMM{} : LinhaRespondida("S", "*OK*"); };
    QString resp, arquivo;
    EXPECT_TRUE(c.comm.COMM_SendREQ("PDV-DEPSAQ_SAQUE", "x", {}, 3, resp, arquivo));
    EXPECT_EQ(resp, "*OK*");
}

TEST(CanalCOMM, AnOversizedAnswerIsRefused) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    op.responda(mrOk);
    CanalDeTeste c;
    c.comm.limiteArquivoResposta = 100;
    c.tabela->linhaNaLeitura = [](int) { return LinhaRespondida("S", "*OK*"); };
    c.tabela->temArquivo = true;
    c.tabela->arquivoResposta = QByteArray(101, 'A');
    QString resp, arquivo;
    EXPECT_FALSE(c.comm.COMM_SendREQ("PDV-HCHEQUE", "x", {}, 45, resp, arquivo));
    EXPECT_TRUE(resp.isEmpty());
    EXPECT_TRUE(arquivo.isEmpty());
    ASSERT_EQ(op.pedidos().size(), 1);
    EXPECT_TRUE(op.pedidos()[0].texto.contains("acima do limite"));
}

TEST(CanalCOMM, WithoutANoticePortNoConnectionIsTried) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    CanalDeTeste c;
    QStringList mensagens;
    c.comm.aoMudarJanela = [&] {
        if (mensagens.isEmpty() || mensagens.last() != c.comm.janela().mensagem) mensagens << c.comm.janela().mensagem;
    };
    c.tabela->linhaNaLeitura = [](int) { return LinhaRespondida("S", "*OK*"); };
    QString resp, arquivo;
    EXPECT_TRUE(c.comm.COMM_SendREQ("PDV-HCHEQUE", "x", {}, 45, resp, arquivo));
    EXPECT_FALSE(mensagens.join('|').contains("Localizando"));
    EXPECT_FALSE(c.comm.COMM_TCP_SendREQ("x"));
}

TEST(CanalCOMM, UnusableDatabaseOrFailedInsertTellTheOperator) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    op.responda(mrOk).responda(mrOk);
    CanalDeTeste c;
    QString resp, arquivo;
    c.tabela->usavel = false;
    EXPECT_FALSE(c.comm.COMM_SendREQ("PDV-HCHEQUE", "x", {}, 45, resp, arquivo));
    c.tabela->usavel = true;
    c.tabela->falhaInsercao = true;
    EXPECT_FALSE(c.comm.COMM_SendREQ("PDV-HCHEQUE", "x", {}, 45, resp, arquivo));
    ASSERT_EQ(op.pedidos().size(), 2);
    EXPECT_TRUE(op.pedidos()[0].texto.startsWith("Erro ao conectar ao servidor do protocolo/COMM"));
    EXPECT_TRUE(op.pedidos()[1].texto.startsWith("(COMM_SendREQFile) Erro 1"));
    EXPECT_EQ(c.esperas, 0);
}

TEST(AvisoCOMM, FrameHasElevenWrappedFieldsAndAChecksTheBackOfficeVerifies) {
    const QByteArray q = MonteAvisoCOMM("CAIXA01", "3.1.a", DadosAvisoCOMM("PDV-HCHEQUE", 16204));
    EXPECT_TRUE(q.startsWith("\xFF[\xFF\xFF" "CAIXA01\xFF\xFF" "PEMUPDV\xFF\xFF" "3.1.A\xFF\xFF\xFE" "PDV-HCHEQUE\xFE\xFE"
                             "16204\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"));
    EXPECT_TRUE(q.endsWith("\xFF\xFF]\xFF"));
    EXPECT_EQ(q.count(char(0xFF)), 22);
    QString tipo, motivo;
    int64_t id = 0;
    ASSERT_TRUE(SimuladorRetaguarda::LeiaAviso(q, tipo, id, motivo)) << motivo.toStdString();
    EXPECT_EQ(tipo, "PDV-HCHEQUE");
    EXPECT_EQ(id, 16204);
    QByteArray alterado = q;
    alterado[5] = 'X';  // the machine name changed on the way
    EXPECT_FALSE(SimuladorRetaguarda::LeiaAviso(alterado, tipo, id, motivo));
    EXPECT_FALSE(SimuladorRetaguarda::LeiaAviso(q.left(q.size() - 2), tipo, id, motivo));
}

TEST(AvisoCOMM, NoticeGoesToThePortInOneFrameAndTheSocketStaysForTheNext) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    frmMain().BancoComm.Maquina = "127.0.0.1";
    frmMain().NomeMaquina = "CAIXA01";
    TCOMM comm;
    comm.portaAviso = servidor.serverPort();
    QByteArray recebido;
    QTcpSocket* par = nullptr;
    QObject::connect(&servidor, &QTcpServer::newConnection, [&] {
        par = servidor.nextPendingConnection();
        QObject::connect(par, &QTcpSocket::readyRead, [&] { recebido += par->readAll(); });
    });
    const QString dados = DadosAvisoCOMM("PDV-DEPSAQ_SAQUE", 77);
    ASSERT_TRUE(comm.COMM_TCP_SendREQ(dados));
    const QByteArray esperado = MonteAvisoCOMM("CAIXA01", frmMain().VersaoSistema, dados);
    QElapsedTimer t;
    t.start();
    while (recebido.size() < esperado.size() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(recebido, esperado);
    ASSERT_TRUE(comm.COMM_TCP_SendREQ(dados));
    while (recebido.size() < 2 * esperado.size() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(recebido, esperado + esperado);  // the same connection carried both
}

TEST(AvisoCOMM, AClosedNoticePortFailsTheRequestAndTheRowStays) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    op.responda(mrOk);
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
    const int porta = livre.serverPort();
    livre.close();
    frmMain().BancoComm.Maquina = "127.0.0.1";
    CanalDeTeste c;
    c.comm.portaAviso = porta;
    c.comm.aguarde = [](int ms) { QCoreApplication::processEvents(QEventLoop::AllEvents, ms); };
    QString resp, arquivo;
    EXPECT_FALSE(c.comm.COMM_SendREQ("PDV-HCHEQUE", "x", {}, 45, resp, arquivo));
    EXPECT_EQ(c.tabela->inseridas.size(), 1);
    ASSERT_EQ(op.pedidos().size(), 1);
    EXPECT_TRUE(op.pedidos()[0].texto.startsWith("(COMM_SendREQ.COMM_TCP_SendREQ)\rErro de conex"));
}

}  // namespace
