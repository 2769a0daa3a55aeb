#pragma once
// The PDV server's side of the invoice that replaces coupons: the till's request (records of the
// recipient, the additional lines, the replaced coupons and their items, then KEY=VALUE lines)
// becomes one NF-e, queued for the station's spooler like any document; the answer carries the
// message, the invoice's number and key, and its DANFE as a PDF.
#include <QString>
#include <QStringList>

#include <cstdint>

struct CupomNFCe;

// The NF-e's data from the request's lines: the issuer, the recipient typed at the till, each
// sold item as stored with the request's price, quantity and total, the replaced coupons'
// payments. False with the reason in `erro`.
bool NFe_CupomDaRequisicaoSubstituicao(const QStringList& linhas, CupomNFCe& cupom, QString& erro);

struct RespostaNFSubstituicao {
    bool atendida = false;
    QString resp;     // "þmessageþþnumberþþkeyþ" when issued, else the refusal
    QString arquivo;  // the DANFE PDF; empty when none
};
// Builds, queues and waits up to `limiteSegundos` for the document; the answer of the request.
// Coupons an NF-e already replaced (or one still in the queue) are never invoiced again: the same
// coupons get that invoice's answer once more, a request mixing them with others is refused.
RespostaNFSubstituicao AtendaEmissaoNFSubstituicao(const QString& arquivoRequisicao, int limiteSegundos = 240);
