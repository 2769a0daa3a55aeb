#include "common/leitor_http.h"

#include <QMetaObject>
#include <QTcpSocket>
#include <QTimer>

#include <http_parser.h>

QByteArray PedidoHttp::cabecalho(const QByteArray& nome) const {
    const QByteArray n = nome.toLower();
    for (const auto& [chave, valor] : cabecalhos)
        if (chave == n) return valor;
    return {};
}

namespace {

// A field name is a token (RFC 9110 §5.1): the parser, lenient, lets a blank through, and a
// "Content-Length :" would then frame nothing while a peer behind us reads the length.
bool nomeToken(const QByteArray& nome) {
    if (nome.isEmpty()) return false;
    for (const char c : nome) {
        const bool letraOuDigito = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letraOuDigito && !QByteArrayView("!#$%&'*+-.^_`|~").contains(c)) return false;
    }
    return true;
}

}  // namespace

// The parser's state for the request being read, and what stopped it.
struct LeitorHttp::Analise {
    http_parser parser;
    LimitesHttp limites;
    PedidoHttp atual;
    QByteArray campo, valor;
    bool emValor = false;
    qsizetype tamanhoCabecalhos = 0;
    int recusa = 0;  // the status a callback refused the request with
    QString motivo;
    bool completo = false;
    bool iniciado = false;  // a request's first bytes came

    explicit Analise(const LimitesHttp& l) : limites(l) {
        http_parser_init(&parser, HTTP_REQUEST);
        parser.data = this;
    }
    static Analise& de(http_parser* p) { return *static_cast<Analise*>(p->data); }

    int pare(int status, const QString& porque) {
        recusa = status;
        motivo = porque;
        http_parser_pause(&parser, 1);
        return 0;
    }
    int conte(size_t n) {
        tamanhoCabecalhos += qsizetype(n);
        return tamanhoCabecalhos > limites.cabecalhos ? pare(431, QStringLiteral("cabeçalhos maiores que o limite")) : 0;
    }
    void guardeCabecalho() {
        if (!campo.isEmpty() || emValor) atual.cabecalhos.append({campo.toLower(), valor.trimmed()});
        campo.clear();
        valor.clear();
        emValor = false;
    }

    static int inicio(http_parser* p) {
        Analise& a = de(p);
        a.iniciado = true;
        a.atual = PedidoHttp();
        a.campo.clear();
        a.valor.clear();
        a.emValor = false;
        a.tamanhoCabecalhos = 0;
        return 0;
    }
    static int url(http_parser* p, const char* d, size_t n) {
        Analise& a = de(p);
        a.atual.alvo.append(d, qsizetype(n));
        return a.conte(n);
    }
    static int nomeCabecalho(http_parser* p, const char* d, size_t n) {
        Analise& a = de(p);
        if (a.emValor) a.guardeCabecalho();
        a.campo.append(d, qsizetype(n));
        return a.conte(n);
    }
    static int valorCabecalho(http_parser* p, const char* d, size_t n) {
        Analise& a = de(p);
        a.emValor = true;
        a.valor.append(d, qsizetype(n));
        return a.conte(n);
    }
    static int cabecalhosCompletos(http_parser* p) {
        Analise& a = de(p);
        a.guardeCabecalho();
        for (const auto& cabecalho : std::as_const(a.atual.cabecalhos))
            if (!nomeToken(cabecalho.first)) return a.pare(400, QStringLiteral("nome de cabeçalho inválido"));
        a.atual.metodo = http_method_str(http_method(p->method));
        if (p->http_major != 1) return a.pare(400, QStringLiteral("versão HTTP não atendida"));
        // What follows an upgrade or a CONNECT is no longer HTTP: nothing here speaks it.
        if (p->upgrade) return a.pare(400, QStringLiteral("pedido de upgrade ou CONNECT"));
        // Our peers send a length with every body: a body in another coding is not framed here.
        if (!a.atual.cabecalho("transfer-encoding").isEmpty())
            return a.pare(400, QStringLiteral("corpo com Transfer-Encoding (só Content-Length é aceito)"));
        if ((p->flags & F_CONTENTLENGTH) && p->content_length > quint64(a.limites.corpo))
            return a.pare(413, QStringLiteral("corpo maior que o limite"));
        return 0;
    }
    static int corpo(http_parser* p, const char* d, size_t n) {
        Analise& a = de(p);
        if (a.atual.corpo.size() + qsizetype(n) > a.limites.corpo) return a.pare(413, QStringLiteral("corpo maior que o limite"));
        a.atual.corpo.append(d, qsizetype(n));
        return 0;
    }
    static int fim(http_parser* p) {
        Analise& a = de(p);
        a.atual.manterConexao = http_should_keep_alive(p) != 0;
        a.completo = true;
        a.iniciado = false;
        // The bytes after this request wait until it is answered.
        http_parser_pause(p, 1);
        return 0;
    }
    static const http_parser_settings& chamadas() {
        static const http_parser_settings s = [] {
            http_parser_settings c;
            http_parser_settings_init(&c);
            c.on_message_begin = inicio;
            c.on_url = url;
            c.on_header_field = nomeCabecalho;
            c.on_header_value = valorCabecalho;
            c.on_headers_complete = cabecalhosCompletos;
            c.on_body = corpo;
            c.on_message_complete = fim;
            return c;
        }();
        return s;
    }
};

LeitorHttp::LeitorHttp(QTcpSocket* socket, LimitesHttp limites)
    : QObject(socket), socket_(socket), limites_(limites), analise_(std::make_unique<Analise>(limites)) {
    prazo_ = new QTimer(this);
    prazo_->setSingleShot(true);
    // A request begun and not whole within its time is refused; a connection where none began
    // within it (new, or kept after an answer) is closed.
    connect(prazo_, &QTimer::timeout, this, [this] {
        if (ocupado_ || fechado_) return;
        if (analise_->iniciado) recuse(408, QStringLiteral("pedido incompleto no prazo"));
        else encerre(false);
    });
    prazo_->start(limites.prazoMs);
    // While a request is served the socket keeps what comes next; past this the peer waits.
    socket->setReadBufferSize(limites.cabecalhos + limites.corpo);
    connect(socket, &QTcpSocket::readyRead, this, &LeitorHttp::processe);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        fechado_ = true;
        prazo_->stop();
    });
    QMetaObject::invokeMethod(this, &LeitorHttp::processe, Qt::QueuedConnection);
}

LeitorHttp::~LeitorHttp() = default;

LeitorHttp* LeitorHttp::De(QTcpSocket* socket) { return socket ? socket->findChild<LeitorHttp*>() : nullptr; }

void LeitorHttp::processe() {
    if (!socket_) return;
    if (fechado_) {
        socket_->readAll();  // what comes after the last answer is dropped
        return;
    }
    if (ocupado_) return;
    pendente_ += socket_->readAll();
    while (!pendente_.isEmpty() && !fechado_ && !ocupado_) {
        Analise& a = *analise_;
        const size_t lidos =
            http_parser_execute(&a.parser, &Analise::chamadas(), pendente_.constData(), size_t(pendente_.size()));
        if (a.recusa != 0) return recuse(a.recusa, a.motivo);
        const http_errno erro = HTTP_PARSER_ERRNO(&a.parser);
        if (erro == HPE_PAUSED && a.completo) {
            pendente_.remove(0, qsizetype(lidos));
            ocupado_ = true;
            manter_ = a.atual.manterConexao;
            prazo_->stop();
            const PedidoHttp pedido = std::move(a.atual);
            emit this->pedido(pedido);
            return;
        }
        if (erro != HPE_OK)
            return recuse(erro == HPE_HEADER_OVERFLOW ? 431 : 400, QString::fromLatin1(http_errno_description(erro)));
        pendente_.clear();
    }
}

void LeitorHttp::responda(int status, const QByteArray& tipo, const QByteArray& corpo, bool fechar) {
    if (!ocupado_ || fechado_ || !socket_) return;
    const bool feche = fechar || !manter_;
    socket_->write(RespostaHttp(status, tipo, corpo, feche));
    concluido(feche);
}

void LeitorHttp::concluido(bool fechar) {
    if (!ocupado_ || !socket_) return;
    ocupado_ = false;
    Analise& a = *analise_;
    if (fechar || fechado_) {
        encerre(false);
        return;
    }
    a.completo = false;
    http_parser_pause(&a.parser, 0);
    prazo_->start(limites_.prazoMs);
    QMetaObject::invokeMethod(this, &LeitorHttp::processe, Qt::QueuedConnection);
}

void LeitorHttp::recuse(int status, const QString& motivo) {
    if (fechado_ || !socket_) return;
    socket_->write(RespostaHttp(status, {}, {}, true));
    encerre(true);
    emit recusado(status, motivo);
}

void LeitorHttp::encerre(bool recusado) {
    fechado_ = true;
    prazo_->stop();
    const bool descartados = !pendente_.isEmpty() || !socket_->readAll().isEmpty();
    pendente_.clear();
    // Bytes the peer is still sending would make the close a reset, which may take the answer
    // with it: they are read and dropped for a moment first (the peer usually closes before).
    QTimer::singleShot(recusado || descartados ? 1000 : 0, socket_.data(), [s = socket_] {
        if (s) s->disconnectFromHost();
    });
}

QByteArray RespostaHttp(int status, const QByteArray& tipo, const QByteArray& corpo, bool fechar) {
    QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + ' ' + http_status_str(http_status(status)) + "\r\n";
    if (!tipo.isEmpty()) r += "Content-Type: " + tipo + "\r\n";
    r += "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n";
    r += fechar ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    return r + corpo;
}
