#pragma once
// Our stand-in for a mail relay: SMTP on a port of the loopback with STARTTLS (a certificate it
// makes for itself, or one it is given), AUTH PLAIN, and every accepted message written whole as
// "<n>.eml" in its folder, only once it answers 250 for it. A journal "SMTP.LOG" in the folder
// lists each command and answer (the login's secret left out).
//
// Switches, marker files in its folder looked at for each message: "FALHA.ON" refuses every
// message at its end with 451; "FALHAS.ON" holding a number refuses that many messages and counts
// down; "SILENCIO.ON" never answers the end of a message; "LOGIN_RECUSADO.ON" refuses every login
// with 535; "RECUSA_DESTINATARIO.ON" refuses every recipient with 550; "FORA_DE_ORDEM.ON" sends,
// with its 220 to STARTTLS and still in clear, the replies of a whole accepted mail.
#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

class ServidorSMTPSimulado : public QTcpServer {
public:
    // Without a certificate and key it makes a self-signed one for "localhost" and 127.0.0.1.
    ServidorSMTPSimulado(const QString& pasta, QSslCertificate certificado = {}, QSslKey chave = {});

    const QSslCertificate& certificado() const { return certificado_; }
    QString usuario = QStringLiteral("posto"), senha = QStringLiteral("segredo");
    bool exigirTLS = true;

    // A fresh self-signed certificate (EC P-256, valid for a day before and thirty after now).
    static bool GereCertificado(QSslCertificate& certificado, QSslKey& chave);

protected:
    void incomingConnection(qintptr descritor) override;

private:
    QString pasta_;
    QSslCertificate certificado_;
    QSslKey chave_;
};
