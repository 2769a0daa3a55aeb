#include "servico_http_simulado.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

QByteArray PedidoHttp::cabecalho(const QByteArray& nome) const {
    const QByteArray prefixo = nome.toLower() + ':';
    QByteArray valor;
    for (const QByteArray& h : cabecalhos) {
        const QByteArray l = h.trimmed();
        if (l.toLower().startsWith(prefixo)) valor = l.mid(prefixo.size()).trimmed();
    }
    return valor;
}

void leiaPedidoHttp(QTcpSocket* s, std::function<void(QTcpSocket*, const PedidoHttp&)> trate) {
    auto dados = std::make_shared<QByteArray>();
    auto feito = std::make_shared<bool>(false);
    QObject::connect(s, &QTcpSocket::readyRead, s, [s, dados, feito, trate = std::move(trate)] {
        if (*feito) return;
        *dados += s->readAll();
        if (dados->size() > LimitePedidoSimulado) {
            s->abort();
            return;
        }
        const qsizetype fim = dados->indexOf("\r\n\r\n");
        if (fim < 0) return;
        PedidoHttp pedido;
        pedido.cabecalhos = dados->left(fim).split('\n');
        const qsizetype tamanho = pedido.cabecalho("content-length").toLongLong();
        if (tamanho < 0 || tamanho > LimitePedidoSimulado || dados->size() < fim + 4 + tamanho) return;
        *feito = true;
        pedido.corpo = dados->mid(fim + 4, tamanho);
        const QList<QByteArray> linha = pedido.cabecalhos.value(0).trimmed().split(' ');
        pedido.metodo = linha.value(0);
        pedido.alvo = linha.value(1);
        dados->clear();
        trate(s, pedido);
    });
    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
}

void respondaHttp(QTcpSocket* s, int status, const QByteArray& razao, const QByteArray& tipo, const QByteArray& corpo) {
    s->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + razao + "\r\nContent-Type: " + tipo +
             "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
    s->disconnectFromHost();
}

int rodeServicoSimulado(int argc, char** argv, QString& pasta, std::function<void(QTcpSocket*)> atenda) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const int p = int(a.indexOf(QStringLiteral("--pasta")));
    const int q = int(a.indexOf(QStringLiteral("--porta")));
    if (p < 0 || p + 1 >= a.size()) return 2;
    pasta = QDir(a[p + 1]).absolutePath() + u'/';
    QDir().mkpath(pasta);
    QTcpServer servidor;
    if (!servidor.listen(QHostAddress::LocalHost, quint16(q >= 0 && q + 1 < a.size() ? a[q + 1].toInt() : 0))) return 1;
    QObject::connect(&servidor, &QTcpServer::newConnection, &servidor, [&] {
        while (QTcpSocket* s = servidor.nextPendingConnection()) atenda(s);
    });
    // A station folder that goes away (a test's, removed) ends the service with it.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &app, [&pasta] {
        if (!QDir(pasta).exists()) QCoreApplication::quit();
    });
    vigia.start(2000);
    QSaveFile porta(pasta + QStringLiteral("PORTA.TXT"));
    if (!porta.open(QIODevice::WriteOnly)) return 1;
    porta.write(QByteArray::number(servidor.serverPort()));
    if (!porta.commit()) return 1;
    return app.exec();
}
