// The shared HTTP reader of our servers: the framing table against a server that answers each
// request with its body, requests pipelined on a kept connection served in order and one at a
// time (a late answer holds the next), a second answer to one request ignored, a request cut in
// the middle refused once its time is up.
#include "common/leitor_http.h"
#include "support/espera_teste.h"
#include "support/tabela_http_teste.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers each request with its method, target and body; `atrasoMs` later when asked.
class Eco : public QObject {
public:
    explicit Eco(LimitesHttp limites = {}) {
        connect(&servidor, &QTcpServer::newConnection, this, [this, limites] {
            while (QTcpSocket* s = servidor.nextPendingConnection()) {
                auto* leitor = new LeitorHttp(s, limites);
                connect(leitor, &LeitorHttp::pedido, this, [this, leitor](const PedidoHttp& p) {
                    ++atendidos;
                    const QByteArray corpo = p.metodo + ' ' + p.alvo + ' ' + p.corpo;
                    const auto responda = [leitor, corpo, this] {
                        leitor->responda(200, "text/plain", corpo, false);
                        if (respondaDuasVezes) leitor->responda(200, "text/plain", "de novo", false);
                    };
                    if (atrasoMs > 0) QTimer::singleShot(atrasoMs, leitor, responda);
                    else responda();
                });
                connect(leitor, &LeitorHttp::recusado, this, [this](int status, const QString&) { recusas << status; });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        servidor.listen(QHostAddress::LocalHost, 0);
    }
    QTcpServer servidor;
    int atendidos = 0;
    int atrasoMs = 0;
    bool respondaDuasVezes = false;
    QList<int> recusas;
};

TabelaHttp::Servidor Descricao(Eco& eco) {
    TabelaHttp::Servidor s;
    s.porta = eco.servidor.serverPort();
    s.metodo = "POST";
    s.alvo = "/eco?x=1";
    s.corpo = "campo=valor&outro=mais+um";
    s.atendidos = [&eco] { return eco.atendidos; };
    s.mantemConexao = true;
    return s;
}

TEST(LeitorHttp, TheFramingTableOfEveryServer) {
    Eco eco;
    TabelaHttp::VerifiqueTabela(Descricao(eco));
}

TEST(LeitorHttp, PipelinedRequestsAreAnsweredInOrderEachOnceEvenWhenTheFirstIsLate) {
    Eco eco;
    eco.atrasoMs = 300;
    eco.respondaDuasVezes = true;
    const TabelaHttp::Servidor s = Descricao(eco);
    const QByteArray um = TabelaHttp::Pedido(s, {}, "primeiro"), dois = TabelaHttp::Pedido(s, {}, "segundo"),
                     tres = TabelaHttp::Pedido(s, {"Connection: close"}, "terceiro");
    const QList<TabelaHttp::Resposta> r = TabelaHttp::Respostas(TabelaHttp::Troque(s, um + "\r\n" + dois + tres, 3));
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].corpo, "POST /eco?x=1 primeiro");
    EXPECT_EQ(r[1].corpo, "POST /eco?x=1 segundo");
    EXPECT_EQ(r[2].corpo, "POST /eco?x=1 terceiro");
    EXPECT_EQ(eco.atendidos, 3);
}

TEST(LeitorHttp, ARequestNotWholeWithinItsTimeIsAnswered408AndNeverServed) {
    Eco eco({1024, 1024, 200});
    const TabelaHttp::Servidor s = Descricao(eco);
    const QByteArray pedido = TabelaHttp::Pedido(s, {}, s.corpo);
    const QList<TabelaHttp::Resposta> r = TabelaHttp::Respostas(TabelaHttp::Troque(s, pedido.left(pedido.size() - 3), 1));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].status, 408);
    EXPECT_EQ(eco.atendidos, 0);
    EXPECT_EQ(eco.recusas, QList<int>{408});
}

TEST(LeitorHttp, AConnectionWhereNoRequestBeginsInTimeIsClosedWithoutAnAnswer) {
    Eco eco({1024, 1024, 200});
    const TabelaHttp::Servidor s = Descricao(eco);
    // Silent but for a blank line from the start; and kept after an answer, then silent.
    for (const QByteArray& bytes : {QByteArray("\r\n"), TabelaHttp::Pedido(s, {}, "x")}) {
        QTcpSocket cliente;
        QByteArray recebido;
        QObject::connect(&cliente, &QTcpSocket::readyRead, &cliente, [&] { recebido += cliente.readAll(); });
        QObject::connect(&cliente, &QTcpSocket::connected, &cliente, [&] { cliente.write(bytes); });
        cliente.connectToHost(QHostAddress::LocalHost, s.porta);
        EXPECT_TRUE(EspereAte([&] { return cliente.state() == QAbstractSocket::UnconnectedState; }, 5000)) << bytes.toStdString();
        EXPECT_EQ(TabelaHttp::Respostas(recebido).size(), bytes.startsWith("POST") ? 1 : 0);
    }
    EXPECT_EQ(eco.atendidos, 1);
    EXPECT_TRUE(eco.recusas.isEmpty());
}

TEST(LeitorHttp, HeadersAreReadByNameAndTheBodyByItsLength) {
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
    PedidoHttp recebido;
    QObject::connect(&servidor, &QTcpServer::newConnection, &servidor, [&] {
        QTcpSocket* s = servidor.nextPendingConnection();
        auto* leitor = new LeitorHttp(s);
        QObject::connect(leitor, &LeitorHttp::pedido, leitor, [&, leitor](const PedidoHttp& p) {
            recebido = p;
            leitor->responda(204, {}, {});
        });
    });
    TabelaHttp::Servidor s;
    s.porta = servidor.serverPort();
    const QByteArray bytes = "PUT /a%20b?c=d HTTP/1.1\r\nHost: x\r\nX-Um: 1\r\nx-um: 2\r\nUser-Agent:  Navegador/1.0 \r\n"
                             "Content-Length: 5\r\n\r\nabcde";
    const QList<TabelaHttp::Resposta> r = TabelaHttp::Respostas(TabelaHttp::Troque(s, bytes, 1));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].status, 204);
    EXPECT_EQ(recebido.metodo, "PUT");
    EXPECT_EQ(recebido.alvo, "/a%20b?c=d");
    EXPECT_EQ(recebido.cabecalho("X-UM"), "1");
    EXPECT_EQ(recebido.cabecalho("user-agent"), "Navegador/1.0");
    EXPECT_TRUE(recebido.cabecalho("ausente").isEmpty());
    EXPECT_EQ(recebido.corpo, "abcde");
}

}  // namespace
