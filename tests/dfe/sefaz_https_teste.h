#pragma once
// A tiny HTTPS authority for the transmitter tests.
#include "common/leitor_http.h"
#include "dfe/certificados_dfe_teste.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStringList>

namespace TransmissorTeste {

// A tiny HTTPS authority: trusts only the test authority, wants a client certificate, answers
// every request with `resposta` (or never, when `calada`).
class SefazHttpsTeste {
public:
    SefazHttpsTeste() {
        const QString dir = CertificadosTeste::pasta();
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        QFile cert(QDir(dir).filePath(QStringLiteral("sefaz.pem")));
        QFile chave(QDir(dir).filePath(QStringLiteral("sefaz.key")));
        cert.open(QIODevice::ReadOnly);
        chave.open(QIODevice::ReadOnly);
        c.setLocalCertificate(QSslCertificate(cert.readAll(), QSsl::Pem));
        c.setPrivateKey(QSslKey(chave.readAll(), QSsl::Rsa, QSsl::Pem));
        c.setCaCertificates(QSslCertificate::fromPath(QDir(dir).filePath(QStringLiteral("ac.pem"))));
        c.setPeerVerifyMode(QSslSocket::VerifyPeer);
        servidor.setSslConfiguration(c);
        QObject::connect(&servidor, &QTcpServer::pendingConnectionAvailable, &servidor, [this] {
            while (auto* s = qobject_cast<QSslSocket*>(servidor.nextPendingConnection())) atenda(s);
        });
        servidor.listen(QHostAddress::LocalHost, 0);
    }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1/ws").arg(servidor.serverPort()); }

    QString resposta;
    bool calada = false;
    QStringList caminhos, clientes, tipos;

private:
    void atenda(QSslSocket* s) {
        clientes << s->peerCertificate().subjectInfo(QSslCertificate::CommonName).join(u',');
        auto* leitor = new LeitorHttp(s, {16 * 1024, 8 * 1024 * 1024, 30000});
        QObject::connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(leitor, &LeitorHttp::pedido, leitor, [this, leitor](const PedidoHttp& p) {
            tipos << QString::fromUtf8(p.cabecalho("content-type"));
            caminhos << QString::fromUtf8(p.alvo);
            if (calada) return;
            leitor->responda(200, "application/soap+xml; charset=utf-8", resposta.toUtf8());
        });
    }
    QSslServer servidor;
};

}  // namespace TransmissorTeste
