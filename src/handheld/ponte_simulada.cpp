#include "handheld/ponte_simulada.h"

#include "handheld/requisicao_terminal.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace {

void AdicioneCampos(QStringList& linhas, const QString& prefixo, const QString& consulta) {
    const QUrlQuery q(consulta);
    for (const auto& [nome, valor] : q.queryItems(QUrl::FullyDecoded)) {
        QString v = valor;
        v.replace(QLatin1Char('+'), QLatin1Char(' '));
        v.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        linhas << prefixo + nome.toUpper() + QLatin1Char('=') + v;
    }
}

}  // namespace

PontePOSSimulada::PontePOSSimulada(QHostAddress servidor, quint16 portaServidor, QByteArray segredo, QObject* pai)
    : QObject(pai), servidor_(std::move(servidor)), portaServidor_(portaServidor), segredo_(std::move(segredo)) {}

PontePOSSimulada::~PontePOSSimulada() = default;

bool PontePOSSimulada::escute(quint16 porta) {
    http_ = new QTcpServer(this);
    connect(http_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = http_->nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { leia(s); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                buffers_.remove(s);
                s->deleteLater();
            });
        }
    });
    return http_->listen(QHostAddress::LocalHost, porta);
}

quint16 PontePOSSimulada::porta() const { return http_ ? http_->serverPort() : 0; }

QString PontePOSSimulada::endereco() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(porta()) + QLatin1Char('/');
}

QStringList PontePOSSimulada::LinhasRequisicao(const QByteArray& metodo, const QByteArray& alvo,
                                               const QHash<QByteArray, QByteArray>& cabecalhos,
                                               const QByteArray& corpo, const QString& enderecoTerminal,
                                               const QString& versao) {
    const QUrl url(QString::fromLatin1(alvo));
    if (!url.path().startsWith(QLatin1String("/veruzid.php"))) return {};
    QStringList linhas;
    AdicioneCampos(linhas, QStringLiteral("QUERY."), url.query(QUrl::FullyEncoded));
    if (metodo == "POST") AdicioneCampos(linhas, QStringLiteral("CONTENT."), QString::fromLatin1(corpo));
    QString agente = QString::fromLatin1(cabecalhos.value("user-agent"));
    agente.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    linhas << QStringLiteral("SYSTEM.REMOTE_ADDR=") + enderecoTerminal << QStringLiteral("SYSTEM.USER_AGENT=") + agente
           << QStringLiteral("SYSTEM.VERSAO_PHP=") + versao;
    return linhas;
}

void PontePOSSimulada::leia(QTcpSocket* navegador) {
    QByteArray& b = buffers_[navegador];
    b += navegador->readAll();
    if (b.size() > TamanhoMaximo) {
        responda(navegador, 413, "<html><body>Too large</body></html>");
        return;
    }
    const qsizetype fimCabecalho = b.indexOf("\r\n\r\n");
    if (fimCabecalho < 0) return;
    const QList<QByteArray> linhas = b.left(fimCabecalho).split('\n');
    const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
    QHash<QByteArray, QByteArray> cabecalhos;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const qsizetype dois = linhas[i].indexOf(':');
        if (dois > 0) cabecalhos.insert(linhas[i].left(dois).trimmed().toLower(), linhas[i].mid(dois + 1).trimmed());
    }
    bool ok = true;
    const qsizetype tamanho = cabecalhos.value("content-length", "0").toLongLong(&ok);
    if (!ok || tamanho < 0) {
        responda(navegador, 400, "<html><body>Bad request</body></html>");
        return;
    }
    if (b.size() < fimCabecalho + 4 + tamanho) return;
    const QByteArray corpo = b.mid(fimCabecalho + 4, tamanho);
    if (inicio.size() < 2) {
        responda(navegador, 400, "<html><body>Bad request</body></html>");
        return;
    }
    QHostAddress peer = navegador->peerAddress();
    bool v4 = false;
    const quint32 ip = peer.toIPv4Address(&v4);
    if (v4) peer = QHostAddress(ip);
    const QStringList requisicao =
        LinhasRequisicao(inicio[0], inicio[1], cabecalhos, corpo, peer.toString(), versao);
    if (requisicao.isEmpty()) {
        responda(navegador, 404, "<html><body>Not found</body></html>");
        return;
    }
    auto* servidor = new QTcpSocket(navegador);
    struct Resposta {
        QByteArray dados;
        bool feita = false;
    };
    auto resposta = std::make_shared<Resposta>();
    connect(servidor, &QTcpSocket::connected, servidor,
            [servidor, quadro = quadro_ponte::Monte(requisicao, segredo_)] { servidor->write(quadro); });
    const auto termine = [this, navegador, servidor, resposta](bool completa) {
        if (resposta->feita) return;
        resposta->feita = true;
        QByteArray pagina = resposta->dados;
        servidor->disconnect();
        servidor->deleteLater();
        if (completa) pagina.chop(2);
        responda(navegador, completa ? 200 : 502, completa ? pagina : QByteArray("<html><body>PDV server unavailable</body></html>"));
    };
    connect(servidor, &QTcpSocket::readyRead, servidor, [servidor, resposta, termine] {
        resposta->dados += servidor->readAll();
        if (resposta->dados.size() > 4 * TamanhoMaximo) termine(false);
        else if (resposta->dados.endsWith("\n\r")) termine(true);
    });
    connect(servidor, &QTcpSocket::errorOccurred, servidor, [termine] { termine(false); });
    servidor->connectToHost(servidor_, portaServidor_);
}

void PontePOSSimulada::responda(QTcpSocket* navegador, int status, const QByteArray& html) {
    buffers_.remove(navegador);
    const QByteArray texto = status == 200 ? "OK" : "Error";
    navegador->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + texto +
                     "\r\nContent-Type: text/html; charset=windows-1252\r\nContent-Length: " +
                     QByteArray::number(html.size()) + "\r\nConnection: close\r\n\r\n" + html);
    navegador->disconnectFromHost();
}
