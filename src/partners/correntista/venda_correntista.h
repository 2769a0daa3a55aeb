#pragma once
// The distributor card in the life of a sale: the payment data text the payment screen left for
// the open sale, and what the closing does with it once the coupon is stored (the transaction
// tied to the document, the coupon's items recorded under it, the till's transactions settled).
#include "data/records/layouts_cupom.h"

#include <QList>
#include <QString>
#include <QVector>

#include <functional>

struct ItemTransacaoCorrentista;

// "|CARTAOVARNEL||auth||card||masked|" or "|TICKETVARNEL||ticket||...|" of the open sale; empty
// when it was not paid so. The payment screen sets it, a new sale clears it.
QString& DadosCartaoDistribuidoraVenda();

// True for the distributor card's or tickets' payment data text.
bool EhDadosCartaoDistribuidora(const QString& dados);

// The coupon's live items as the transaction's items.
QList<ItemTransacaoCorrentista> ItensCorrentistaDoCupom(const QVector<RegCupomProduto>& itens);

// The fiscal document a stored coupon was closed as, as the transaction is tied to it.
struct DocumentoCartaoDistribuidora {
    int32_t modelo = 2;  // 2 printer coupon, 55 NF-e, 59 SAT CF-e, 65 NFC-e
    QString serie, chave;
};
// An electronic document's model, series and access key from its queue row (the series the
// coupon's header carries when the row cannot be read); the NF-e issued at the till itself is
// series 2 with the key its issue left (chaveNFe); a printer coupon has neither.
DocumentoCartaoDistribuidora DocumentoFiscalCartaoDistribuidora(const RegCupom& cupom, const QString& chaveNFe);

// After the coupon is stored: tied, items recorded, settled without messages. modelo: the
// document's model (DocumentoCartaoDistribuidora).
void RegistreCartaoDistribuidoraAposVenda(const RegCupom& cupom, const QVector<RegCupomProduto>& itens, int32_t modelo,
                                          const QString& serie, const QString& chave);
