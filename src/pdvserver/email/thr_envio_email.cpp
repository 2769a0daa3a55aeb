#include "pdvserver/email/thr_envio_email.h"

#include "common/estado.h"
#include "data/bd.h"
#include "data/conexao.h"

#include <QElapsedTimer>

Thr_Envio_Email::~Thr_Envio_Email() {
    requestInterruption();
    wait();
}

void Thr_Envio_Email::run() {
    // The thread's own server connection, which the data module hands to whatever runs here.
    TBD& bd = BD();
    frmMain().IdThreadEmail = reinterpret_cast<quintptr>(QThread::currentThreadId());
    while (!isInterruptionRequested()) {
        if (!bd.ConexaoServerThreadEmail || !bd.ConexaoServerThreadEmail->conectada()) {
            try {
                bd.ConexaoServerThreadEmail = bd.FB_ObterNovaConexaoSERVER();
            } catch (const std::exception&) {
                bd.ConexaoServerThreadEmail.reset();
            }
        }
        Conexao* conexao = bd.ConexaoServerThreadEmail.get();
        if (conexao && conexao->conectada()) {
            if (p_.servicos.atividade) p_.servicos.atividade(QStringLiteral("Registrando movimentos..."));
            EnvioEmailsConsumo(*conexao, p_.opcoes, p_.pastaEmail, p_.servicos).EnvieEmailsConsumo(QDate::currentDate());
        } else if (p_.servicos.log) {
            p_.servicos.log(QStringLiteral("Envio de e-mails: sem conexão com o banco de dados do servidor."));
        }
        ++passes_;
        QElapsedTimer espera;
        espera.start();
        while (espera.elapsed() < p_.intervaloMs && !isInterruptionRequested() && !agora_.exchange(false)) QThread::msleep(50);
    }
    frmMain().IdThreadEmail = 0;
    if (bd.ConexaoServerThreadEmail) bd.ConexaoServerThreadEmail->desconecte();
    bd.ConexaoServerThreadEmail.reset();
}
