#include "app/instancia_unica.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

InstanciaUnica::InstanciaUnica(const QString& pastaEstacao, const QString& papel, QObject* pai) : QObject(pai) {
    QByteArray chave = QDir(pastaEstacao).canonicalPath().toUtf8();
    if (!papel.isEmpty()) chave += '\n' + papel.toUtf8();
    nome_ = "pdv-" + QCryptographicHash::hash(chave, QCryptographicHash::Md5).toHex().left(16);
}

bool InstanciaUnica::primeira() {
    QLocalSocket outro;
    outro.connectToServer(nome_);
    if (outro.waitForConnected(500)) {
        outro.write("ATIVAR\n");
        outro.waitForBytesWritten(500);
        return false;
    }
    servidor_ = new QLocalServer(this);
    if (!servidor_->listen(nome_)) {
        // A name left behind by a till that died: nobody answered it, so take it over.
        QLocalServer::removeServer(nome_);
        if (!servidor_->listen(nome_)) return true;
    }
    connect(servidor_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = servidor_->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().startsWith("ATIVAR")) emit ativacaoPedida();
                s->deleteLater();
            });
        }
    });
    return true;
}
