// The application server's HTTP road against a small HTTP peer on the loopback: the URL, the
// end mark of the answer and the wait.
#include "rede_teste.h"
#include "server/links/net_get.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Answers every GET with the body (HTTP/1.0, closed after it) and keeps the request lines; with
// no body it answers nothing.
class ServidorHTTPTeste : public QObject {
public:
    explicit ServidorHTTPTeste(QByteArray corpo) : corpo_(std::move(corpo)) {
        servidor_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor_, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = servidor_.nextPendingConnection();
            QObject::connect(s, &QIODevice::readyRead, this, [this, s] {
                pedido += s->readAll();
                if (!pedido.contains("\r\n\r\n") || corpo_.isEmpty()) return;
                s->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                         QByteArray::number(corpo_.size()) + "\r\n\r\n" + corpo_);
                s->disconnectFromHost();
            });
        });
    }
    QString endereco() const { return "http://127.0.0.1:" + QString::number(servidor_.serverPort()); }
    QByteArray pedido;

private:
    QTcpServer servidor_;
    QByteArray corpo_;
};

class NetGetTest : public ::testing::Test {
protected:
    void SetUp() override {
        pastaAnterior = QDir::currentPath();
        QDir::setCurrent(estacao.pasta());
        net.janela.ExibaComPasta = [this](const QString& texto) { janela << texto; };
        net.janela.Feche = [this] { janela << "<fechada>"; };
        net.CodigoEmpresa = 12;
    }
    void TearDown() override { QDir::setCurrent(pastaAnterior); }
    QStringList caixas() const {
        QStringList r;
        for (const PedidoOperador& p : operador.pedidos()) r << p.texto;
        return r;
    }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    TfrmNET net;
    QStringList janela;
    QString pastaAnterior;
};

TEST(MonteURLTest, BarraSoQuandoFalta) {
    EXPECT_EQ(TfrmNET::MonteURL("http://srv:8080", "/REQ?FID=VALE", 12), "http://srv:8080/PEMUServer.DLL/REQ?FID=VALE&E=12&F=S");
    EXPECT_EQ(TfrmNET::MonteURL("http://srv:8080/", "/REQ?FID=VALE", 12), "http://srv:8080/PEMUServer.DLL/REQ?FID=VALE&E=12&F=S");
    EXPECT_EQ(TfrmNET::MonteURL("srv", "?X=1", 0), "srv/PEMUServer.DLL?X=1&E=0&F=S");
}

TEST_F(NetGetTest, RespostaDevolvidaSemAMarcaFinal) {
    ServidorHTTPTeste http("A=1\r\nF=S\r\n");
    net.EnderecoServidorWeb = http.endereco();
    QStringList lista{"velha"};
    EXPECT_TRUE(net.GET(lista, "/REQ?FID=SALDO&SENHA=1234", 20));
    EXPECT_EQ(lista, QStringList{"A=1"});
    EXPECT_TRUE(http.pedido.startsWith("GET /PEMUServer.DLL/REQ?FID=SALDO&SENHA=1234&E=12&F=S HTTP/1.1\r\n"))
        << http.pedido.toStdString();
    EXPECT_EQ(janela, QStringList({http.endereco(), "<fechada>"}));
    EXPECT_EQ(caixas(), QStringList());
    // The trace keeps the call without the password.
    EXPECT_EQ(estacao.leia("CHAMADA_HTML.TXT"), (http.endereco() + "/PEMUServer.DLL/REQ?FID=SALDO&SENHA=***&E=12&F=S").toLatin1());
}

TEST_F(NetGetTest, SemFimFSFalhaMesmoComAsOutrasLinhas) {
    ServidorHTTPTeste http("A=1\r\nB=2\r\n");
    net.EnderecoServidorWeb = http.endereco();
    operador.responda(mrOk);
    QStringList lista;
    EXPECT_FALSE(net.GET(lista, "/REQ?FID=X", 20));
    EXPECT_EQ(caixas(), QStringList{"(NET.GET) Erro de comunicação ao ler resposta do servidor (F=S). Tente novamente!"});
}

TEST_F(NetGetTest, SemEnderecoNadaSai) {
    operador.responda(mrOk);
    QStringList lista;
    EXPECT_FALSE(net.GET(lista, "/REQ?FID=X", 20));
    EXPECT_EQ(caixas(), QStringList{"Endereço IP do servidor de aplicação NÃO definido! Requisição NÃO enviada!"});
    EXPECT_EQ(janela, QStringList());
}

TEST_F(NetGetTest, SemRespostaNoPrazo) {
    ServidorHTTPTeste mudo{QByteArray()};
    net.EnderecoServidorWeb = mudo.endereco();
    operador.responda(mrOk);
    QStringList lista;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(net.GET(lista, "/REQ?FID=X", 1));
    EXPECT_GE(t.elapsed(), 1000);
    EXPECT_LT(t.elapsed(), 2500);
    EXPECT_EQ(caixas(), QStringList{"(NET.GET) Não houve resposta do servidor (TIME-OUT)! Tente novamente!"});
    EXPECT_EQ(janela.last(), "<fechada>");
}

}  // namespace
