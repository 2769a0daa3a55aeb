#pragma once
// A back office of the test's own for the back-office link: a script run in its own thread over a
// server listening on a loopback port, with the framed texts of the link.
#include "common/erro.h"
#include "common/socket_texto.h"
#include "support/espera_teste.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <thread>

// The back office: a script run in its own thread over a listening server.
class RetaguardaTeste {
public:
    explicit RetaguardaTeste(std::function<void(QTcpServer&)> roteiro) {
        std::promise<int> porta;
        auto futuro = porta.get_future();
        thread_ = std::thread([roteiro = std::move(roteiro), &porta] {
            QTcpServer servidor;
            servidor.listen(QHostAddress::LocalHost, 0);
            porta.set_value(servidor.serverPort());
            try {
                roteiro(servidor);
            } catch (const ErroSistema& e) {
                ADD_FAILURE() << "retaguarda: " << e.mensagem().toStdString();
            }
        });
        porta_ = futuro.get();
    }
    ~RetaguardaTeste() { thread_.join(); }
    int porta() const { return porta_; }

private:
    std::thread thread_;
    int porta_ = 0;
};

inline QString recebaRet(QTcpSocket& s) {
    QString texto;
    RecebaTextoSocketTimeout(s, 10, texto);
    return texto;
}

inline void envieRet(QTcpSocket& s, const QString& texto) {
    EnvieTextoSocket(s, texto);
    s.waitForBytesWritten(2000);
}

// Nothing arrives within the time.
inline bool silencioRet(QTcpSocket& s, int ms) { return s.bytesAvailable() == 0 && !s.waitForReadyRead(ms); }

// The next connection with its login block, answered; nullptr when none comes.
inline std::unique_ptr<QTcpSocket> aceiteRet(QTcpServer& servidor, QString* login = nullptr) {
    if (!servidor.waitForNewConnection(10000)) return nullptr;
    std::unique_ptr<QTcpSocket> s(servidor.nextPendingConnection());
    s->setParent(nullptr);
    const QString bloco = recebaRet(*s);
    if (login) *login = bloco;
    envieRet(*s, QStringLiteral("LOGIN ACEITO"));
    return s;
}

