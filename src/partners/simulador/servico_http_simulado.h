#pragma once
// What the simulated partner services on the loopback share: one request per connection, framed
// by the shared HTTP reader (common/leitor_http.h) under a cap, the answer written with its length,
// and the program's start (--pasta, --porta, PORTA.TXT, ending when the station folder goes away).
#include "common/leitor_http.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QTcpSocket;

// Hands the connection's request to trate once it is whole; one that cannot be framed exactly,
// or passes LimitePedidoSimulado, is refused by the reader.
constexpr qsizetype LimitePedidoSimulado = 1 << 20;
void leiaPedidoHttp(QTcpSocket* s, std::function<void(QTcpSocket*, const PedidoHttp&)> trate);

// Writes a whole answer and closes the connection.
void respondaHttp(QTcpSocket* s, int status, const QByteArray& tipo, const QByteArray& corpo);

// The service's main: pasta gets the station folder (absolute, with its slash), atenda each new
// connection. Returns the program's exit code (2 without --pasta, 1 when it cannot listen).
int rodeServicoSimulado(int argc, char** argv, QString& pasta, std::function<void(QTcpSocket*)> atenda);
