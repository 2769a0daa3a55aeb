#pragma once
// The NFC-e builder of the queue: reads the stored coupon (header, items, payments, the consumer
// identified at the till or the registered customer) with the registries' tax data and builds
// its document. Installed by the program in the electronic-document modes.
#include <QList>

#include <cstdint>

struct CupomNFCe;
struct EmitenteNFCe;
struct ItemNFCe;
struct PagamentoNFCe;
struct PedidoXMLDFe;

// The coupon as its document needs it; false when the coupon, its items or its payments are not
// found (no message, as the queue expects).
bool NFCe_LeiaCupom(const PedidoXMLDFe& pedido, CupomNFCe& cupom);

// The station as the issuer of its documents.
EmitenteNFCe NFCe_EmitenteDaEstacao();
// One stored item of a coupon with its product's tax data and its fueling; false when the row or
// its product cannot be read.
bool NFCe_LeiaItemCupom(int32_t cupom, int numeroItem, ItemNFCe& item);
// The coupon's payments, appended; false when they cannot be read.
bool NFCe_LeiaPagamentosCupom(int32_t cupom, QList<PagamentoNFCe>& pagamentos);

// Puts the NFC-e builder behind the queue's GeradorXMLDFe.
void InstaleGeradorNFCe();
