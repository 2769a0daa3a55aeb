#pragma once
// A SAT CF-e, an NF-e or an NFC-e issued for a sale while the till died before it took the document: the
// queue row of the sale's temporary coupon says what the SAT or the authority made of it (the
// spooler writes the SAT's answer and the authority's protocol there, and settles a row it lost
// track of by asking the SAT's last session or the authority by the document's key). Issued, the
// document is the sale's when the sale may be finished: its temporary coupon takes its number and
// the open sale's header names it, so that the recovery of the open document stores the sale
// under it; the receipt follows the store. When the sale cannot be finished with it (the station
// does not let a recovered sale be finished, the sale was being cancelled, or it is gone), the
// document is cancelled where it was issued, at the SAT or at the authority, through the spooler
// (which asks the SAT's last sale or the authority by the key first); only once that
// cancellation is done does the sale end cancelled. A cancellation not confirmed keeps the sale
// and its temporary coupon for the next entry; one refused a few times is not asked again: the
// document stays valid, the open sale is stored under it, and without a sale the operator is told.
// The unconfirmed-issue mark settles only what is left after this (a document another road gave up on).
#include "common/valor.h"

#include <QString>

#include <cstdint>

struct DocumentoDeixadoDFe {
    enum class Situacao {
        Nenhum,    // no open sale, or its document was not issued: the recovery goes on as before
        Assumido,  // issued: the sale is to be stored under it
        Pendente,  // its outcome, or its cancellation, is not known yet: the open sale waits for the
                   // next entry
        Erro,      // the database did not answer: the open sale waits too
        Cancelado, // cancelled at the SAT or the authority: the open sale (if any) ends cancelled
        Recusado,  // no open sale, and its cancellation was refused for good: the document stays
                   // valid, the operator is told and the entry goes on
    };
    Situacao situacao = Situacao::Nenhum;
    int tipo = 0;  // TipoDFe of the document
    int32_t id = 0, cupom = 0, numero = 0;
    QString chave, xml;
    Valor total;
    bool semVenda = false;  // cancelled: no open sale was left for it
    QString aviso;          // pending: what the operator and the system log are told
    int recusas = 0;        // cancellations refused
    bool cancelamentoRecusado = false;  // assumed after its cancellation was refused for good
};

// Looks for the open sale's SAT, NF-e or NFC-e document and, issued, takes it for the sale. Called before
// the temporary coupons are deleted and before the unconfirmed-issue recovery.
DocumentoDeixadoDFe AssumaDocumentoDeixadoDFe();
// After the sale was stored under it: the receipt (the SAT's extract, the NF-e's files and DANFE).
void ImprimaDocumentoDeixadoDFe(const DocumentoDeixadoDFe& documento);
// "CF-e SAT 3" / "NF-e 2" / "NFC-e 4": the document as the operator is told of it.
QString NomeDocumentoDeixadoDFe(const DocumentoDeixadoDFe& documento);
// The notice of a document the recovery stored the sale under (Situacao::Assumido).
QString AvisoDocumentoDeixadoGravado(const DocumentoDeixadoDFe& documento);
// The notice of a document cancelled at the recovery (Situacao::Cancelado).
QString AvisoDocumentoDeixadoCancelado(const DocumentoDeixadoDFe& documento);
// The notice of a document whose cancellation was refused for good (Situacao::Recusado, or
// assumed with `cancelamentoRecusado`).
QString AvisoDocumentoDeixadoRecusado(const DocumentoDeixadoDFe& documento);

// The justification the authority gets for those cancellations.
inline constexpr const char* JustificativaDocumentoDeixado =
    "CANCELAMENTO AUTOMATICO NA RECUPERACAO DO PDV: VENDA DEIXADA ABERTA NAO CONCLUIDA";
