#include "servico_http_simulado.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

void leiaPedidoHttp(QTcpSocket* s, std::function<void(QTcpSocket*, const PedidoHttp&)> trate) {
    auto* leitor = new LeitorHttp(s, {16 * 1024, LimitePedidoSimulado, 30000});
    QObject::connect(leitor, &LeitorHttp::pedido, s, [s, trate = std::move(trate)](const PedidoHttp& p) { trate(s, p); });
    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
}

void respondaHttp(QTcpSocket* s, int status, const QByteArray& tipo, const QByteArray& corpo) {
    if (LeitorHttp* leitor = LeitorHttp::De(s)) leitor->responda(status, tipo, corpo);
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
