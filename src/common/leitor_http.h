#pragma once
// The HTTP/1.1 requests our servers on the loopback receive (the terminals' bridge stand-in, the
// simulated tax authority, bank and partner services), framed by the http_parser library over a
// plain or a TLS socket. A connection's requests are served in order and one at a time, each
// once: the next is not read before the one before is answered, and bytes that follow a request
// stay for the next. What cannot be framed exactly is refused and the connection closed: two
// lengths, a length beside Transfer-Encoding, a coding other than a final chunked, a bad chunk,
// an upgrade, an HTTP version other than 1 (400); headers past their cap (431); a body past its
// cap (413); a request not whole within its time (408). A connection where no request began
// within that time, new or kept after an answer, is closed.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <memory>

class QTimer;

struct PedidoHttp {
    QByteArray metodo;  // "GET", "POST"...
    QByteArray alvo;    // path and query as the request line has them
    QList<QPair<QByteArray, QByteArray>> cabecalhos;  // names in lower case, in order
    QByteArray corpo;   // a chunked body already joined
    bool manterConexao = false;  // the client may send another request on the connection

    // The value of a header by name (any case), the first when repeated; empty when absent.
    QByteArray cabecalho(const QByteArray& nome) const;
};

struct LimitesHttp {
    qsizetype cabecalhos = 16 * 1024;  // request line and header fields
    qsizetype corpo = 1 << 20;
    // From the connection, or the answer before, to a request's last byte.
    int prazoMs = 30000;
};

class LeitorHttp final : public QObject {
    Q_OBJECT
public:
    // Reads the socket's requests from now on; a child of the socket, it goes with it.
    explicit LeitorHttp(QTcpSocket* socket, LimitesHttp limites = {});
    ~LeitorHttp() override;
    static LeitorHttp* De(QTcpSocket* socket);

    // Answers the request being served: status, content type and body with its length. Closes the
    // connection when asked or when the client keeps none; else the next request is read. A second
    // answer to the same request is ignored.
    void responda(int status, const QByteArray& tipo, const QByteArray& corpo, bool fechar = true);
    // The request being served was answered with bytes its server wrote itself (a simulated peer's
    // odd answer); closes, or reads the next request.
    void concluido(bool fechar);
    bool ocupado() const { return ocupado_; }
    QTcpSocket* socket() const { return socket_; }

signals:
    // A whole request, once. Its answer (responda, concluido) lets the next one be read.
    void pedido(const PedidoHttp& pedido);
    // The connection was answered with the status and closed.
    void recusado(int status, const QString& motivo);

private:
    struct Analise;
    void processe();
    void recuse(int status, const QString& motivo);
    void encerre(bool recusado);

    QPointer<QTcpSocket> socket_;
    LimitesHttp limites_;
    std::unique_ptr<Analise> analise_;
    QTimer* prazo_ = nullptr;
    QByteArray pendente_;  // bytes read and not yet parsed
    bool ocupado_ = false, fechado_ = false, manter_ = false;
};

// "HTTP/1.1 <status> <reason>" with the headers and the body.
QByteArray RespostaHttp(int status, const QByteArray& tipo, const QByteArray& corpo, bool fechar);
