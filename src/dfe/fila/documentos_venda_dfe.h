#pragma once
// The documents a sale's coupon already has in the queue, looked at before it gets another one.
// A document that was numbered and may have reached the authority, but whose outcome nobody
// knows yet (still at the spooler, or timed out awaiting its consultation), must be known before
// a second document takes a number for the same sale: both could end authorised. A document
// issued that the sale has not kept (its station gave up on it, or it was found issued after a
// transmitter's time-out) is the sale's first: the station takes it for the sale it was made
// for, or the spooler cancels it once that sale is kept with another or gone.
#include <QString>

#include <cstdint>

struct DocumentoAnteriorVendaDFe {
    int32_t id = 0;
    int status = 0;
    int32_t numero = 0;
    int tipoEmissao = 0;
    QString dono;  // TIMEOUT_OWNER as read
    QString chave;
};

enum class SituacaoAnteriorVendaDFe {
    Nenhum,        // nothing that stands in the way of a new document
    Desconhecido,  // numbered, its outcome still unknown
    Autorizado,    // issued, not kept, not cancelled: the sale takes it
    Erro,          // the queue could not be read
};

// The coupon's documents of the kind (NF-e or NFC-e), other than `excetoId`: an issued one that
// the sale may take first, else one whose outcome is unknown.
SituacaoAnteriorVendaDFe DFe_SituacaoAnteriorDaVenda(int32_t cupom, int tipo, int32_t excetoId,
                                                     DocumentoAnteriorVendaDFe& documento);

// The station takes an issued document of its coupon it had given up on, or that was found issued
// after a transmitter's time-out: only while its TIMEOUT_OWNER is still the one read (none for the
// latter) and no cancellation of it is under way or done, so that the spooler's cancellation of
// the same document and this never both go through.
bool DFe_AssumaDocumentoDaVenda(const DocumentoAnteriorVendaDFe& documento, int32_t cupom);

// Issued statuses a station may keep a sale with (1000, 1001, 1002).
bool DFe_StatusEmitidoParaVenda(int status);
