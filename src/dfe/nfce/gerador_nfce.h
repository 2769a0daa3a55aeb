#pragma once
// The NFC-e builder of the queue: reads the stored coupon (header, items, payments, the consumer
// identified at the till or the registered customer) with the registries' tax data and builds
// its document. Installed by the program in the electronic-document modes.
#include <cstdint>

struct CupomNFCe;
struct PedidoXMLDFe;

// The coupon as its document needs it; false when the coupon, its items or its payments are not
// found (no message, as the queue expects).
bool NFCe_LeiaCupom(const PedidoXMLDFe& pedido, CupomNFCe& cupom);

// Puts the NFC-e builder behind the queue's GeradorXMLDFe.
void InstaleGeradorNFCe();
