#pragma once
// A SAT CF-e or an NF-e issued for a sale while the till died before it took the document: the
// queue row of the sale's temporary coupon says what the SAT or the authority made of it (the
// spooler writes the SAT's answer and the authority's protocol there, and settles a row it lost
// track of by asking the SAT's last session or the authority by the document's key). Issued, the
// document is the sale's: its temporary coupon takes its number and the open sale's header names
// it, so that the recovery of the open document stores the sale under it; the receipt follows the
// store. The NFC-e keeps its own road (the unconfirmed-issue mark).
#include "common/valor.h"

#include <QString>

#include <cstdint>

struct DocumentoDeixadoDFe {
    enum class Situacao {
        Nenhum,    // no open sale, or its document was not issued: the recovery goes on as before
        Assumido,  // issued: the sale is to be stored under it
        Pendente,  // its outcome is not known yet: the open sale waits for the next entry
        Erro,      // the database did not answer: the open sale waits too
    };
    Situacao situacao = Situacao::Nenhum;
    int tipo = 0;  // TipoDFe of the document
    int32_t id = 0, cupom = 0, numero = 0;
    QString chave, xml;
    Valor total;
};

// Looks for the open sale's SAT or NF-e document and, issued, takes it for the sale. Called before
// the temporary coupons are deleted and before the unconfirmed-issue recovery.
DocumentoDeixadoDFe AssumaDocumentoDeixadoDFe();
// After the sale was stored under it: the receipt (the SAT's extract, the NF-e's files and DANFE).
void ImprimaDocumentoDeixadoDFe(const DocumentoDeixadoDFe& documento);
// "CF-e SAT 3" / "NF-e 2": the document as the operator is told of it.
QString NomeDocumentoDeixadoDFe(const DocumentoDeixadoDFe& documento);
