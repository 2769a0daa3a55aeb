#pragma once
// What the simulated partner services on the loopback share: one request read per connection
// (bounded), the answer written with its length, and the program's start (--pasta, --porta,
// PORTA.TXT, ending when the station folder goes away).
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QTcpSocket;

struct PedidoHttp {
    QByteArray metodo;
    QByteArray alvo;  // path and query as the request line has it
    QList<QByteArray> cabecalhos;
    QByteArray corpo;

    // The value of a header by name (any case), the last one when repeated; empty when absent.
    QByteArray cabecalho(const QByteArray& nome) const;
};

// Gathers the request on s up to LimitePedidoSimulado (more aborts the connection) and hands it
// to trate once, when the body named by Content-Length is all in.
constexpr qsizetype LimitePedidoSimulado = 1 << 20;
void leiaPedidoHttp(QTcpSocket* s, std::function<void(QTcpSocket*, const PedidoHttp&)> trate);

// Writes a whole answer and closes the connection.
void respondaHttp(QTcpSocket* s, int status, const QByteArray& razao, const QByteArray& tipo, const QByteArray& corpo);

// The service's main: pasta gets the station folder (absolute, with its slash), atenda each new
// connection. Returns the program's exit code (2 without --pasta, 1 when it cannot listen).
int rodeServicoSimulado(int argc, char** argv, QString& pasta, std::function<void(QTcpSocket*)> atenda);
