#pragma once
// A plain SMTP client for the customer e-mails: one message per connection, STARTTLS before any
// login when the account asks for it (never sending in clear once asked), AUTH PLAIN, the message
// as MIME (an HTML body and the files attached, in base64). Blocking: it runs on the e-mail
// thread. Replies are read line by line under a size cap and a time limit.
#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

struct ContaSMTP {
    QString servidor;
    int porta = 25;
    bool starttls = true, autenticar = false;
    QString usuario, senha;
    QList<QSslCertificate> certificadosConfiaveis;  // beside the system's
    int limiteMs = 30000;                           // each step
};

struct EmailSMTP {
    QString remetente, destinatario, assunto, corpoHtml;
    QStringList anexos;  // full paths
};

// The RFC 5322 message (CR LF lines), or empty with the reason.
QByteArray MonteMensagemMIME(const EmailSMTP& email, QString& erro);

// True once the server accepted the message (250 after its end); mensagem holds the server's last
// reply or the failure. permanente, when given, says whether trying again cannot help: the server
// refused the message, its sender or its recipient with a 5xx reply (not the login), or the
// address or an attachment is unusable.
bool EnvieEmailSMTP(const ContaSMTP& conta, const EmailSMTP& email, QString& mensagem, bool* permanente = nullptr);
