#include "app/instancia_unica.h"

#include "common/processos.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>

namespace {

// The process that listens on the socket this one is connected to; 0 when the system does not say.
qint64 processoDono(const QLocalSocket& socket) {
#ifdef Q_OS_LINUX
    ucred credenciais{};
    socklen_t tamanho = sizeof credenciais;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credenciais, &tamanho) == 0 &&
        credenciais.pid > 0)
        return credenciais.pid;
#else
    Q_UNUSED(socket);
#endif
    return 0;
}

}  // namespace

InstanciaUnica::InstanciaUnica(const QString& pastaEstacao, const QString& papel, QObject* pai) : QObject(pai) {
    QByteArray chave = QDir(pastaEstacao).canonicalPath().toUtf8();
    if (!papel.isEmpty()) chave += '\n' + papel.toUtf8();
    nome_ = "pdv-" + QCryptographicHash::hash(chave, QCryptographicHash::Md5).toHex().left(16);
}

bool InstanciaUnica::primeira(bool ativar) {
    QLocalSocket outro;
    outro.connectToServer(nome_);
    // The name's socket may outlive its till for a moment, held by a child process it was
    // starting when it was killed: the process that listens on it must be alive.
    if (outro.waitForConnected(500)) {
        processoOutra_ = processoDono(outro);
        if (processoOutra_ == 0 || ProcessoVivo(processoOutra_)) {
            // A server is only asked nothing of: the running one counts the start all the same.
            outro.write(ativar ? "ATIVAR\n" : "QUEM\n");
            outro.waitForBytesWritten(500);
            return false;
        }
        processoOutra_ = 0;
    }
    outro.abort();
    servidor_ = new QLocalServer(this);
    if (!servidor_->listen(nome_)) {
        // A name left behind by a till that died: nobody answered it, so take it over.
        QLocalServer::removeServer(nome_);
        if (!servidor_->listen(nome_)) return true;
    }
    connect(servidor_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = servidor_->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                ++pedidos_;
                if (s->readAll().startsWith("ATIVAR")) emit ativacaoPedida();
                s->deleteLater();
            });
        }
    });
    return true;
}
