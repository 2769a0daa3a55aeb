#pragma once
// One framing table for every HTTP server of ours: two lengths, a length beside chunked, a coding
// after chunked, a bad chunk, a chunked body (refused: our peers send lengths), a blank before a
// field's colon, a field name that is no token, a CRLF and a second request pipelined before the
// first is answered, a request cut, headers and a body past their caps. Each server's test gives
// a good request and a count of what it served; after each case a good request on a connection of
// its own is the sign that the case's bytes are all dealt with, so nothing is waited for by time.
#include "support/espera_teste.h"

#include <QByteArray>
#include <QEventLoop>
#include <QList>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include <gtest/gtest.h>
#include <http_parser.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace TabelaHttp {

struct Resposta {
    int status = 0;
    QByteArray corpo;
};

// The answers in the bytes a server sent, read by the same library as a client would.
inline QList<Resposta> Respostas(const QByteArray& bytes) {
    struct Leitura {
        QList<Resposta> respostas;
        Resposta atual;
    } l;
    http_parser p;
    http_parser_init(&p, HTTP_RESPONSE);
    p.data = &l;
    http_parser_settings s;
    http_parser_settings_init(&s);
    s.on_message_begin = [](http_parser* p) {
        static_cast<Leitura*>(p->data)->atual = Resposta();
        return 0;
    };
    s.on_body = [](http_parser* p, const char* d, size_t n) {
        static_cast<Leitura*>(p->data)->atual.corpo.append(d, qsizetype(n));
        return 0;
    };
    s.on_message_complete = [](http_parser* p) {
        auto* l = static_cast<Leitura*>(p->data);
        l->atual.status = int(p->status_code);
        l->respostas.append(l->atual);
        return 0;
    };
    http_parser_execute(&p, &s, bytes.constData(), size_t(bytes.size()));
    http_parser_execute(&p, &s, nullptr, 0);
    return l.respostas;
}

struct Servidor {
    quint16 porta = 0;
    std::optional<QSslConfiguration> tls;  // the client's, for a server on TLS
    QByteArray metodo = "GET", alvo = "/";
    QList<QByteArray> cabecalhos;  // of the good request, each "Name: value"
    QByteArray corpo;
    // How many requests the server has served so far (its journal, its peer's count).
    std::function<int()> atendidos;
    // Answers on the same connection keep it open: a pipelined second request is served too.
    bool mantemConexao = false;
};

// Sends the bytes on a new connection and gathers what comes back until the server closes, or
// `bastam` answers came; `corte` closes it from this side once the bytes are written.
inline QByteArray Troque(const Servidor& s, const QByteArray& bytes, int bastam, bool corte = false) {
    QSslSocket socket;
    QByteArray recebido;
    bool escrito = false;
    const auto escreva = [&] {
        socket.write(bytes);
        escrito = true;
    };
    QObject::connect(&socket, &QSslSocket::readyRead, &socket, [&] { recebido += socket.readAll(); });
    if (s.tls) {
        socket.setSslConfiguration(*s.tls);
        QObject::connect(&socket, &QSslSocket::encrypted, &socket, escreva);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), s.porta);
    } else {
        QObject::connect(&socket, &QSslSocket::connected, &socket, escreva);
        socket.connectToHost(QStringLiteral("127.0.0.1"), s.porta);
    }
    if (corte) {
        EXPECT_TRUE(EspereAte([&] { return escrito && socket.bytesToWrite() == 0; }, 30000));
        socket.abort();
        return {};
    }
    EspereAte([&] { return socket.state() == QAbstractSocket::UnconnectedState || Respostas(recebido).size() >= bastam; },
              60000);
    recebido += socket.readAll();
    return recebido;
}

inline QByteArray Pedido(const Servidor& s, const QList<QByteArray>& extras, const QByteArray& corpo, bool comTamanho = true) {
    QByteArray r = s.metodo + ' ' + s.alvo + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const QByteArray& c : s.cabecalhos + extras) r += c + "\r\n";
    if (comTamanho) r += "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n";
    return r + "\r\n" + corpo;
}

inline QByteArray EmPedacos(const QByteArray& corpo) {
    QByteArray r;
    for (qsizetype i = 0; i < corpo.size(); i += 7) {
        const QByteArray parte = corpo.mid(i, 7);
        r += QByteArray::number(parte.size(), 16) + "\r\n" + parte + "\r\n";
    }
    return r + "0\r\n\r\n";
}

// Runs the table against the server.
inline void VerifiqueTabela(const Servidor& s) {
    const QByteArray bom = Pedido(s, {}, s.corpo);
    const int antes = s.atendidos();
    const QList<Resposta> referencia = Respostas(Troque(s, bom, 1));
    ASSERT_EQ(referencia.size(), 1) << "the good request is not answered";
    ASSERT_TRUE(EspereAte([&] { return s.atendidos() == antes + 1; })) << s.atendidos() - antes;
    const int statusBom = referencia.first().status;
    struct Caso {
        const char* nome;
        QByteArray bytes;
        int status;     // of the first answer; 0: no answer
        int servidos;   // requests served by the case
        bool corte = false;
    } casos[] = {
        {"two lengths", Pedido(s, {"Content-Length: " + QByteArray::number(s.corpo.size() + 5)}, s.corpo), 400, 0},
        {"length and chunked", Pedido(s, {"Transfer-Encoding: chunked"}, EmPedacos(s.corpo)), 400, 0},
        {"a coding after chunked", Pedido(s, {"Transfer-Encoding: chunked, gzip"}, EmPedacos(s.corpo), false), 400, 0},
        {"a bad chunk", Pedido(s, {"Transfer-Encoding: chunked"}, "zz\r\n" + s.corpo + "\r\n0\r\n\r\n", false), 400, 0},
        {"chunked", Pedido(s, {"Transfer-Encoding: chunked"}, EmPedacos(s.corpo), false), 400, 0},
        {"a blank before a field's colon", Pedido(s, {"Content-Length : " + QByteArray::number(s.corpo.size())}, s.corpo, false), 400, 0},
        {"a field name that is no token", Pedido(s, {"X Campo: 1"}, s.corpo), 400, 0},
        {"CRLF and a second request before the answer", bom + "\r\n" + bom, statusBom, s.mantemConexao ? 2 : 1},
        {"cut", bom.left(bom.size() - 1), 0, 0, true},
        {"huge headers", Pedido(s, {"X-Enorme: " + QByteArray(64 * 1024, 'a')}, s.corpo), 431, 0},
        {"huge body", Pedido(s, {}, {}, false).replace("\r\n\r\n", "\r\nContent-Length: 1000000000\r\n\r\n") +
                          QByteArray(1024, 'x'), 413, 0},
    };
    for (const Caso& c : casos) {
        const int inicio = s.atendidos();
        const QList<Resposta> respostas = Respostas(Troque(s, c.bytes, std::max(1, c.servidos), c.corte));
        if (c.status == 0) {
            EXPECT_TRUE(respostas.isEmpty()) << c.nome;
        } else if (respostas.isEmpty()) {
            ADD_FAILURE() << c.nome << ": no answer";
        } else {
            EXPECT_EQ(respostas.first().status, c.status) << c.nome;
            if (c.status == statusBom) {
                EXPECT_EQ(respostas.first().corpo.isEmpty(), referencia.first().corpo.isEmpty()) << c.nome;
            }
        }
        EXPECT_LE(respostas.size(), std::max(1, c.servidos)) << c.nome;
        if (c.servidos > 1) {
            EXPECT_EQ(respostas.size(), c.servidos) << c.nome;
        }
        // Nothing of the case is still on its way once a good request after it is answered.
        EXPECT_EQ(Respostas(Troque(s, bom, 1)).size(), 1) << c.nome;
        EXPECT_TRUE(EspereAte([&] { return s.atendidos() >= inicio + c.servidos + 1; })) << c.nome;
        EXPECT_EQ(s.atendidos() - inicio, c.servidos + 1) << c.nome;
    }
}

}  // namespace TabelaHttp
