#pragma once
// The PDV server's side of the COMM channel: the tills' requests addressed to this server (kinds
// beginning with "SERVER.") are rows of the table COMM as any back-office request; the server takes
// each unanswered row once, hands its attachment to the service installed for its kind and writes
// the answer into the same row, as the back office's COMM server does with its own kinds.
//
// A row is taken by moving its progress off 0 in one statement that only an untaken, unanswered row
// passes, so two passes (or two servers) never answer one request twice. The answer lands only on a
// row still unanswered: a request the till closed meanwhile keeps the till's close.
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>

struct RespostaCOMMServidor {
    bool sucesso = false;  // RESULTADO "S", else "N"
    QString resp;          // RESP
    QString arquivo;       // RESPFILE from this file; none when empty
};
// A service of one request kind: the request's attachment saved as a file (empty when the row had
// none) and the row's owner ("PDV.<terminal>:<serial>").
using AtendenteCOMMServidor = std::function<RespostaCOMMServidor(const QString& arquivoRequisicao, const QString& dono)>;

class AtendimentoCOMMServidor : public QObject {
public:
    static constexpr const char* PrefixoRequisicoes = "SERVER.";

    AtendimentoCOMMServidor();

    // The service of a kind; the server's run registers the document area's at its start.
    void registre(const QString& tipo, AtendenteCOMMServidor atendente);
    // Polls the table every intervaloMs while the communication database is connected.
    void inicie(int intervaloMs);
    void pare();
    // One pass: every waiting row of this server's kinds, oldest first; how many were answered.
    // A pass that starts while another waits (a service lets the event loop run) does nothing.
    int AtendaPendentes();

    // An attachment above this size is refused unread.
    qint64 limiteArquivo = 4 * 1024 * 1024;
    // The server's log.
    std::function<void(const QString&)> registreLog;

private:
    bool atenda(int64_t id, const QString& dono, const QString& tipo);
    bool tome(int64_t id);
    bool responda(int64_t id, const RespostaCOMMServidor& r);
    void log(const QString& linha) const;

    QHash<QString, AtendenteCOMMServidor> atendentes_;
    QTimer ciclo_;
    bool emPassagem_ = false;
};

// The PDV server answers the tills' COMM request "SERVER.EMISSAO_NF_SUBSCF_PDV" with the invoice that
// replaces coupons (dfe/nfe/atendimento_nf_cupons.h).
void InstaleAtendimentoNFSubstituicao(AtendimentoCOMMServidor& servidor);
