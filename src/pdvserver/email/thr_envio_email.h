#pragma once
// The e-mail thread: every 60 seconds one pass of the customer e-mails, run here on the thread's
// own server-database connection, so that the server's window, cycle and listeners never wait
// for a mail server. Its log and status lines reach the window through the callbacks, which the
// thread queues to the window's thread.
#include "pdvserver/email/consumo_email.h"

#include <QThread>

#include <atomic>

class Thr_Envio_Email : public QThread {
public:
    struct Parametros {
        OpcoesEmail opcoes;
        QString pastaEmail;
        ServicosEnvioEmail servicos;
        int intervaloMs = 60000;
    };

    explicit Thr_Envio_Email(Parametros p) : p_(std::move(p)) {}
    ~Thr_Envio_Email() override;

    // The next pass runs now instead of at its time.
    void dispare() { agora_ = true; }
    int passes() const { return passes_.load(); }

protected:
    void run() override;

private:
    Parametros p_;
    std::atomic<bool> agora_{false};
    std::atomic<int> passes_{0};
};
