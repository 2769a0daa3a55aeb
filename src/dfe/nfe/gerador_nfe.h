#pragma once
// The NF-e (model 55) of a stored coupon, queued like an NFC-e: the NFC-e's reading of the coupon
// and its builder, with the registered customer as the recipient (state registration included),
// the NF-e's environment and tax regime, and model 55 in the identification and the key.
#include <QString>

struct CupomNFCe;
struct PedidoXMLDFe;

// Same results as the NFC-e's: the unsigned XML with the number placeholders and the provisional
// key; no XML and the reason in `erro` when the coupon cannot be read or a rule refuses it.
bool NFe_GereXML(const PedidoXMLDFe& pedido, QString& xml, QString& chave, QString& erro);

// What the NF-e issued at the till for the sale on its screen sets over the coupon's data: the
// recipient named on the form, the nature of the operation and the document's CFOP on every item.
void NFe_ApliquePedidoVenda(const PedidoXMLDFe& pedido, CupomNFCe& cupom);
