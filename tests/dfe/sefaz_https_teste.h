#pragma once
// A tiny HTTPS authority for the transmitter tests.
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
        auto* lido = new QByteArray;
        QObject::connect(s, &QSslSocket::disconnected, s, [s, lido] {
            delete lido;
            s->deleteLater();
        });
        QObject::connect(s, &QSslSocket::readyRead, s, [this, s, lido] {
            lido->append(s->readAll());
            const qsizetype fim = lido->indexOf("\r\n\r\n");
            if (fim < 0) return;
            const QByteArray cabecalho = lido->left(fim);
            qsizetype tamanho = 0;
            QString tipo;
            for (const QByteArray& l : cabecalho.split('\n')) {
                if (l.toLower().startsWith("content-length:")) tamanho = l.mid(15).trimmed().toLongLong();
                if (l.toLower().startsWith("content-type:")) tipo = QString::fromUtf8(l.mid(13).trimmed());
            }
            if (lido->size() < fim + 4 + tamanho) return;
            tipos << tipo;
            caminhos << QString::fromUtf8(cabecalho.split(' ').value(1));
            lido->clear();
            if (calada) return;
            const QByteArray corpo = resposta.toUtf8();
            s->write("HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: " +
                     QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo);
            s->disconnectFromHost();
        });
    }
    QSslServer servidor;
};

}  // namespace TransmissorTeste
