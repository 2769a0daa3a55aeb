// The print server's presence on a real loopback socket, its settings, and its window's job log
// and error-message switch.
#include "rede_teste.h"
#include "server/links/frmserverimp_spooler.h"
#include "server/links/janela_espera_link.h"
#include "server/links/servidor_impressao.h"
#include "support/estacao_temporaria.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class ServidorImpressaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = janelaEsperaLink();
        janelaEsperaLink().MostreMensagem = [this](const QString& texto) { mensagens << texto; };
        janelaEsperaLink().MostreProgresso = [](int) {};
        janelaEsperaLink().Feche = [this] { mensagens << "<fechada>"; };
    }
    void TearDown() override { janelaEsperaLink() = anterior; }
    void configure(const QString& host, int porta) {
        estacao.escrevaOpcoes("DATA/WC6169041.PEMU", "T\r\nFOOD.ENDERECO_SERVERIMP=" + host.toLatin1() +
                                                   "\r\nFOOD.PORTAIP_SERVERIMP=" + QByteArray::number(porta) + "\r\n");
    }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    JanelaEsperaLink anterior;
    QStringList mensagens;
};

TEST_F(ServidorImpressaoTest, PresencaRespondidaMesmoSemPergunta) {
    const int porta = PortaLivreTeste();
    TfrmServerImp_OnLineCheck presenca(porta);
    ASSERT_TRUE(AguardeCondicaoTeste([&] { return presenca.escutando(); }, 3000));
    // The greeting comes as the connection is taken, before anything is read.
    EXPECT_EQ(TroqueBytesTeste(porta, {}, 2000), QByteArray(IdentificacaoServidorImpressao));

    configure(QStringLiteral("127.0.0.1"), porta);
    EXPECT_TRUE(ServidorImpressaoOnLine());
    EXPECT_EQ(mensagens, QStringList({"Verificando conexão com o servidor de impressão...", "<fechada>"}));
}

TEST_F(ServidorImpressaoTest, PresencaNaoBloqueadaPelaThreadPrincipal) {
    const int porta = PortaLivreTeste();
    TfrmServerImp_OnLineCheck presenca(porta);
    ASSERT_TRUE(AguardeCondicaoTeste([&] { return presenca.escutando(); }, 3000));
    // This thread does not run its events: the listener's own thread answers all the same.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(porta));
    ASSERT_TRUE(s.waitForConnected(2000));
    ASSERT_TRUE(s.waitForReadyRead(2000));
    EXPECT_EQ(s.readAll(), QByteArray(IdentificacaoServidorImpressao));
}

TEST_F(ServidorImpressaoTest, ConexaoMantidaAlemDoPrazoFechada) {
    const int porta = PortaLivreTeste();
    TfrmServerImp_OnLineCheck presenca(porta, 200);
    ASSERT_TRUE(AguardeCondicaoTeste([&] { return presenca.escutando(); }, 3000));
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(porta));
    ASSERT_TRUE(AguardeCondicaoTeste([&] { return s.bytesAvailable() > 0; }, 2000));
    // What the peer sends is thrown away; the connection ends with the time.
    s.write(QByteArray(100000, 'x'));
    EXPECT_TRUE(AguardeCondicaoTeste([&] { return s.state() == QAbstractSocket::UnconnectedState; }, 3000));
    EXPECT_EQ(TroqueBytesTeste(porta, {}, 2000), QByteArray(IdentificacaoServidorImpressao));
}

TEST_F(ServidorImpressaoTest, SemServidorOuOutraRespostaAusente) {
    const int porta = PortaLivreTeste();
    QTcpServer outro;
    ASSERT_TRUE(outro.listen(QHostAddress::Any, quint16(porta)));
    QObject::connect(&outro, &QTcpServer::newConnection, [&] { outro.nextPendingConnection()->write("OUTRO_SERVIDOR"); });
    configure(QStringLiteral("127.0.0.1"), porta);
    EXPECT_FALSE(ServidorImpressaoOnLine());

    QTcpServer dentro;
    ASSERT_TRUE(dentro.listen(QHostAddress::Any, 0));
    QObject::connect(&dentro, &QTcpServer::newConnection,
                     [&] { dentro.nextPendingConnection()->write("bem-vindo: PEMUPDV_SERVERIMP v2"); });
    configure(QStringLiteral("127.0.0.1"), dentro.serverPort());
    EXPECT_TRUE(ServidorImpressaoOnLine());
}

TEST_F(ServidorImpressaoTest, PortaOcupadaRegistradaNoLog) {
    QTcpServer ocupado;
    ASSERT_TRUE(ocupado.listen(QHostAddress::Any, 0));
    {
        TfrmServerImp_OnLineCheck presenca(ocupado.serverPort());
        presenca.wait(3000);
        EXPECT_FALSE(presenca.escutando());
    }
    QFile log(caminho(frmMain().PastaLog, "SYSTEM " + relogio().agora().toString("MM-yyyy") + ".LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Codec::deWin1252(log.readAll())
                    .contains("Erro ao iniciar a porta de impressão com o servidor. Verifique as configurações, porta "
                              "configurada: " +
                              QString::number(ocupado.serverPort()) + " Erro: "));
}

TEST(EnderecoServidorImpressaoTest, ChavesDasOpcoesDePreVenda) {
    struct Caso {
        QStringList linhas;
        const char* host;
        int porta;
    };
    for (const Caso& c : {Caso{{}, "localhost", 7006},
                          Caso{{"T", "FOOD.ENDERECO_SERVERIMP=CAIXA1", "FOOD.PORTAIP_SERVERIMP=7010"}, "CAIXA1", 7010},
                          Caso{{"FOOD.PORTAIP_SERVERIMP=0"}, "localhost", 7006},
                          Caso{{"FOOD.PORTAIP_SERVERIMP=-3"}, "localhost", 7006},
                          Caso{{"FOOD.PORTAIP_SERVERIMP=abc"}, "localhost", 7006},
                          Caso{{" food.endereco_serverimp=192.168.0.9 "}, "192.168.0.9", 7006}}) {
        const EnderecoServidorImpressao e = EnderecoServidorImpressaoDasLinhas(c.linhas);
        EXPECT_EQ(e.host, c.host) << c.linhas.join('|').toStdString();
        EXPECT_EQ(e.porta, c.porta) << c.linhas.join('|').toStdString();
    }
}

TEST(SpoolerImpressaoTest, OnzeTrabalhosMostramDoSegundoAoUltimo) {
    SpoolerImpressao s({[] { return QString(); }, [](const QString&) { return true; }});
    for (int i = 1; i <= 11; ++i) s.AdicioneLog("job " + QString::number(i), "COM" + QString::number(i), "OK");
    ASSERT_EQ(s.trabalhos().size(), 10);
    EXPECT_EQ(s.trabalhos().first().mensagem, "job 2");
    EXPECT_EQ(s.trabalhos().last().endereco, "COM11");
}

TEST(SpoolerImpressaoTest, MensagemComQuebrasNumaLinhaComODicaInteira) {
    SpoolerImpressao s({[] { return QString(); }, [](const QString&) { return true; }});
    s.AdicioneLog("Impressora\r\nsem papel\n", "192.168.0.50:9100", "-1");
    EXPECT_EQ(s.trabalhos()[0].mensagem, "Impressorasem papel");
    EXPECT_EQ(s.trabalhos()[0].dica, "Impressora\r\nsem papel\n");
    EXPECT_EQ(s.trabalhos()[0].status, "-1");
}

TEST(SpoolerImpressaoTest, ChaveDeMensagemLidaEGravada) {
    for (const auto& [valor, ligada] : {std::pair{"T", true}, {"t", true}, {"TRUE", true}, {"F", false}, {"", false}}) {
        QStringList gravados;
        SpoolerImpressao s({[v = QString::fromLatin1(valor)] { return v; },
                            [&](const QString& v) {
                                gravados << v;
                                return true;
                            }});
        s.LeiaBloqueioMensagem();
        EXPECT_EQ(s.BloquearMensagemErro(), ligada) << valor;
        s.definaBloqueioMensagem(!ligada);
        EXPECT_EQ(gravados, QStringList{ligada ? "F" : "T"});
    }
}

TEST_F(ServidorImpressaoTest, JanelaMostraOsTrabalhosEAChave) {
    QWidget principal;
    QStringList gravados;
    frmMain().NomeFantasia = QStringLiteral("POSTO DEMO");
    frmMain().CNPJ = QStringLiteral("11222333000181");
    frmMain().Cidade = QStringLiteral("CURITIBA");
    frmMain().UF = QStringLiteral("PR");
    frmMain().VersaoSistema = QStringLiteral("1.2.3");
    TfrmServerImp_Spooler janela(principal,
                                 {[] { return QStringLiteral("T"); },
                                  [&](const QString& v) {
                                      gravados << v;
                                      return true;
                                  }},
                                 PortaLivreTeste());
    EXPECT_EQ(TfrmServerImp_Spooler::instancia(), &janela);
    EXPECT_TRUE(janela.chkBloquearMensagemErro()->isChecked());
    EXPECT_TRUE(TfrmServerImp_Spooler::BloquearMensagemErro());
    janela.chkBloquearMensagemErro()->setChecked(false);
    EXPECT_EQ(gravados, QStringList{"F"});
    EXPECT_FALSE(TfrmServerImp_Spooler::BloquearMensagemErro());

    janela.AdicioneLog("falha\r\nno corte", "COM3", "0");
    ASSERT_EQ(janela.bLista()->rowCount(), 1);
    EXPECT_EQ(janela.bLista()->item(0, 2)->text(), "falhano corte");
    EXPECT_EQ(janela.bLista()->item(0, 2)->toolTip(), "falha\r\nno corte");
    EXPECT_EQ(janela.bLista()->horizontalHeaderItem(1)->text(), "Status retornado pelo comando de impressão");

    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(&janela, tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&janela), QStringList());
        EXPECT_EQ(ControlesForaDaJanela(&janela), QStringList());
    }
    EXPECT_EQ(janela.Titulo()->text(), "PEMUPDV Servidor de impressão v1.2.3");
    EXPECT_EQ(janela.NomeEmpresa()->text(), "POSTO DEMO  |  11.222.333/0001-81  |  CURITIBA-PR");
    ASSERT_TRUE(AguardeCondicaoTeste([&] { return janela.presenca()->escutando(); }, 3000));
}

}  // namespace
