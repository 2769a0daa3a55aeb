// Framed texts over a loopback connection: the test plays the peer on the server side.
#include "common/socket_texto.h"

#include "common/erro.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

namespace {

class SocketTextoTest : public ::testing::Test {
protected:
    void SetUp() override {
        anteriores_ = limitesTextoSocket();
        LimitesTextoSocket limites;
        limites.intervaloMs = 5;
        definaLimitesTextoSocket(limites);
        conecte();
    }
    void TearDown() override { definaLimitesTextoSocket(anteriores_); }

    void conecte() {
        if (!servidor_.isListening()) {
            ASSERT_TRUE(servidor_.listen(QHostAddress::LocalHost, 0));
        }
        cliente_ = std::make_unique<QTcpSocket>();
        cliente_->connectToHost(QHostAddress::LocalHost, servidor_.serverPort());
        ASSERT_TRUE(cliente_->waitForConnected(5000));
        ASSERT_TRUE(servidor_.waitForNewConnection(5000));
        par_.reset(servidor_.nextPendingConnection());
        ASSERT_NE(par_, nullptr);
        par_->setParent(nullptr);
    }

    void parEnvia(const QByteArray& bytes) {
        par_->write(bytes);
        par_->flush();
    }
    QByteArray parRecebe(qsizetype quantidade) {
        QByteArray bytes;
        while (bytes.size() < quantidade && par_->waitForReadyRead(5000)) bytes += par_->readAll();
        return bytes;
    }
    void parDesliga() {
        par_->disconnectFromHost();
        if (par_->state() != QAbstractSocket::UnconnectedState) par_->waitForDisconnected(5000);
    }

    static QString erroDe(const std::function<void()>& f) {
        try {
            f();
        } catch (const ErroSistema& e) {
            return e.mensagem();
        }
        return QStringLiteral("(nenhum erro)");
    }

    QTcpServer servidor_;
    std::unique_ptr<QTcpSocket> cliente_;
    std::unique_ptr<QTcpSocket> par_;
    LimitesTextoSocket anteriores_;
};

}  // namespace

TEST_F(SocketTextoTest, FramesOnTheWire) {
    const struct { QString texto; QByteArray bytes; } casos[] = {
        {"", "000000000"},
        {"abc", "000000003abc"},
        {"Ação €", QByteArray("000000006A\xE7\xE3o \x80")},
        {"A=1\r\nB=2", "000000008A=1\r\nB=2"},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(EnvieTextoSocket(*cliente_, c.texto));
        EXPECT_EQ(parRecebe(c.bytes.size()), c.bytes) << c.texto.toStdString();
    }
}

TEST_F(SocketTextoTest, TextsComeBackWholeAndInOrder) {
    const QString grande = QString("x").repeated(19999) + "é";  // more than one read of 16384
    const QStringList textos{"", "abc", "Ação €", "A=1\r\nB=2", grande, "fim"};
    for (const QString& t : textos) ASSERT_TRUE(EnvieTextoSocket(*par_, t));
    for (const QString& t : textos) {
        QString recebido = "velho";
        RecebaTextoSocket(*cliente_, recebido);
        EXPECT_EQ(recebido, t);
    }
}

TEST_F(SocketTextoTest, AllVariantsReadTheSameFrame) {
    parEnvia("000000002ok000000002ok000000002ok");
    QString t;
    RecebaTextoSocketSemLimite(*cliente_, t);
    EXPECT_EQ(t, "ok");
    RecebaTextoSocketTimeout(*cliente_, 0, t);
    EXPECT_EQ(t, "ok");
    RecebaTextoSocketTimeout(*cliente_, 3, t);
    EXPECT_EQ(t, "ok");
    parEnvia("12345");
    QByteArray bytes;
    RecebaBytesSocket(*cliente_, 5, 3, bytes);
    EXPECT_EQ(bytes, "12345");
}

TEST_F(SocketTextoTest, SilentPeerEndsWithTimeout) {
    parEnvia("000000010abc");
    QString t;
    EXPECT_EQ(erroDe([&] { RecebaTextoSocketTimeout(*cliente_, 1, t); }), "Timeout ReceiveText");
}

TEST_F(SocketTextoTest, DefaultIdleTimeIsTwoHundredFortyEmptyPolls) {
    LimitesTextoSocket limites = limitesTextoSocket();
    limites.intervaloMs = 1;
    definaLimitesTextoSocket(limites);
    parEnvia("000000010abc");
    QElapsedTimer tempo;
    tempo.start();
    QString t;
    EXPECT_EQ(erroDe([&] { RecebaTextoSocket(*cliente_, t); }), "Timeout ReceiveText");
    EXPECT_GE(tempo.elapsed(), 240);
}

TEST_F(SocketTextoTest, IdleTimeCountsFromTheLastByte) {
    LimitesTextoSocket limites = limitesTextoSocket();
    limites.intervaloMs = 40;  // 1 second of idle time = 4 empty polls, about 160 ms
    definaLimitesTextoSocket(limites);
    parEnvia("000000020");
    int enviados = 0;
    QTimer gotas;  // one byte every 30 ms, ten of them: longer than the idle time in all
    QObject::connect(&gotas, &QTimer::timeout, [&] {
        if (enviados++ < 10) parEnvia("x");
    });
    gotas.start(30);
    QElapsedTimer tempo;
    tempo.start();
    QString t;
    EXPECT_EQ(erroDe([&] { RecebaTextoSocketTimeout(*cliente_, 1, t); }), "Timeout ReceiveText");
    EXPECT_GE(enviados, 10);  // every byte arrived before the wait gave up
    EXPECT_GE(tempo.elapsed(), 400);
}

TEST_F(SocketTextoTest, PeerClosingMidTextAndAfterAWholeText) {
    parEnvia("000000010abc");
    parDesliga();
    QString t;
    EXPECT_EQ(erroDe([&] { RecebaTextoSocketSemLimite(*cliente_, t); }), "Socket desconectou");

    conecte();
    parEnvia("000000003fim");
    parDesliga();
    RecebaTextoSocketSemLimite(*cliente_, t);  // what arrived before the close is read
    EXPECT_EQ(t, "fim");
    EXPECT_EQ(erroDe([&] { RecebaTextoSocketSemLimite(*cliente_, t); }), "Socket desconectou");
}

// A stream out of step cannot be framed again: the conversation ends, whatever follows.
TEST_F(SocketTextoTest, HeaderThatIsNotANumberEndsTheConversation) {
    for (const QByteArray cabecalho : {"00000012x", "-00000012", "       12"}) {
        conecte();
        parEnvia(cabecalho + "000000003abc");
        QString t;
        EXPECT_EQ(erroDe([&] { RecebaTextoSocket(*cliente_, t); }),
                  "'" + QString::fromLatin1(cabecalho) + "' não é um valor inteiro válido");
        EXPECT_NE(cliente_->state(), QAbstractSocket::ConnectedState);
        EXPECT_EQ(erroDe([&] { RecebaTextoSocket(*cliente_, t); }), "Socket desconectou");
    }
}

TEST_F(SocketTextoTest, FrameLongerThanTheMaximumEndsTheConversation) {
    LimitesTextoSocket limites = limitesTextoSocket();
    limites.tamanhoMaximo = 100;
    definaLimitesTextoSocket(limites);
    parEnvia("000000100" + QByteArray(100, 'a'));
    QString t;
    RecebaTextoSocket(*cliente_, t);
    EXPECT_EQ(t.size(), 100);
    parEnvia("000000101" + QByteArray(101, 'a'));
    EXPECT_EQ(erroDe([&] { RecebaTextoSocket(*cliente_, t); }),
              "Texto de 101 bytes acima do limite de 100 bytes");
    EXPECT_NE(cliente_->state(), QAbstractSocket::ConnectedState);
}

TEST_F(SocketTextoTest, FloodAfterAFrameStaysOutOfTheProcess) {
    // A valid frame followed by far more bytes than it announced: only what the frame needs is
    // taken in; the rest stays with the system until the next receive asks for it.
    const QByteArray texto(300000, 'a');
    parEnvia("000300000" + texto + QByteArray(8 * 1024 * 1024, 'x'));
    QString t;
    RecebaTextoSocketSemLimite(*cliente_, t);
    EXPECT_EQ(t.size(), texto.size());
    EXPECT_LE(cliente_->bytesAvailable(), 1024 * 1024);
}

TEST_F(SocketTextoTest, PeerTricklingBytesMeetsTheFrameDeadline) {
    LimitesTextoSocket limites = limitesTextoSocket();
    limites.prazoQuadroMs = 300;
    definaLimitesTextoSocket(limites);
    parEnvia("000001000");
    QTimer gotas;
    QObject::connect(&gotas, &QTimer::timeout, [&] { parEnvia("x"); });
    gotas.start(20);
    QElapsedTimer tempo;
    tempo.start();
    QString t;
    EXPECT_EQ(erroDe([&] { RecebaTextoSocketSemLimite(*cliente_, t); }), "Timeout ReceiveText");
    EXPECT_GE(tempo.elapsed(), 250);
    EXPECT_LT(tempo.elapsed(), 5000);
}

TEST_F(SocketTextoTest, SendingOnAClosedSocketFails) {
    QTcpSocket solto;
    EXPECT_FALSE(EnvieTextoSocket(solto, "abc"));
}

// Random and truncated streams: every one ends in texts or an error, never in a hang.
TEST_F(SocketTextoTest, RandomAndTruncatedStreams) {
    const QByteArray valido = "000000003abc000000000000000005Ação!";
    std::mt19937 gerador(1234);
    std::uniform_int_distribution<int> byte(0, 255), digito('0', '9'), tamanho(0, 40);
    QList<QByteArray> fluxos;
    for (qsizetype n = 0; n <= valido.size(); ++n) fluxos << valido.left(n);
    for (int i = 0; i < 60; ++i) {
        QByteArray f;
        const int n = tamanho(gerador);
        for (int k = 0; k < n; ++k) f += char(k < 9 && i % 2 ? digito(gerador) : byte(gerador));
        fluxos << f;
    }
    LimitesTextoSocket limites = limitesTextoSocket();
    limites.tamanhoMaximo = 1000;
    definaLimitesTextoSocket(limites);
    for (const QByteArray& fluxo : fluxos) {
        conecte();
        parEnvia(fluxo);
        parDesliga();
        QString t;
        int textos = 0;
        QString erro;
        while (textos < 100 && (erro = erroDe([&] { RecebaTextoSocketSemLimite(*cliente_, t); }))
                                   == "(nenhum erro)")
            ++textos;
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_LE(textos, fluxo.size() / 9);
    }
}
