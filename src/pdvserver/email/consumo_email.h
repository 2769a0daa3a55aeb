#pragma once
// The customer e-mail pass: the recent coupons of identified customers not yet mailed
// (SERVER_FLUSH 0), each with its statement (".TXT"), its record lines (".PEMU"), its document's
// XML and PDF, queued as one e-mail and sent. A coupon is marked mailed (SERVER_FLUSH 1) only
// once the mail server accepted its mail; a mail that failed for a while (a 4xx reply, no
// connection) leaves it unmarked, so the next pass mails it again while it is within the window of
// days; one refused for good (a 5xx reply to its envelope or message) is given up and marked, its
// failure filed and logged. What a killed pass left queued is sent
// before any coupon is looked at, so no coupon is queued twice.
// The pass runs on the e-mail thread on a connection of its own; only its log lines and status
// texts go to the server's window (the callbacks).
#include "pdvserver/email/opcoes_email.h"

#include <QDate>
#include <QString>

#include <functional>

class Conexao;

struct ServicosEnvioEmail {
    std::function<QString(int codigo)> emailCliente;  // the back office's customer list
    std::function<void(const QString&)> log, atividade;
    bool modoNFCe = false;  // consumers (CONSUMIDOR_CUPOM) are mailed in the NFC-e mode only
    bool debug = false;     // the log of the e-mails (DEBUG_ENVIOEMAIL.ON)
};

struct ResultadoEnvioEmail {
    int enfileirados = 0, enviados = 0, falhas = 0;
    int recusados = 0;  // failures for good (5xx): their coupons marked, never tried again
};

class EnvioEmailsConsumo {
public:
    EnvioEmailsConsumo(Conexao& servidor, OpcoesEmail opcoes, QString pastaEmail, ServicosEnvioEmail servicos);
    ResultadoEnvioEmail EnvieEmailsConsumo(const QDate& hoje);

    // HTML text and attribute values with &, <, >, " and ' escaped.
    static QString EscapeHTML(const QString& texto);

private:
    bool marqueEnviado(int32_t cupom);
    QString pastaLog() const;
    void registreLogEmail(const QString& documento, const QString& nome, const QString& mensagem,
                          const QString& endereco, const QString& cnpj);

    Conexao& servidor_;
    OpcoesEmail opcoes_;
    QString pasta_;
    ServicosEnvioEmail s_;
};

// The account of the options for the SMTP client.
struct ContaSMTP;
ContaSMTP ContaDasOpcoes(const OpcoesEmail& opcoes);
