#pragma once
// The identity of the sale open at this till. On an SAT or NFC-e till a sale has no number until
// its document is issued, so what is noted for the open sale (the wallet's order, the purchase
// vouchers received) is keyed by this instead: a number of this till's own sequence, taken anew
// by every coupon opening and kept in VENDA_ABERTA_<till>.ID of the PDV folder, so that a till
// stopped mid-sale finds it again and no later sale ever takes it.
#include <QString>

#include <cstdint>

QString ArquivoVendaAberta();
// A new identity for the coupon just opened; 0 when it could not be noted (the file is then
// removed, so the old identity is never taken for the new sale).
int32_t InicieVendaAberta();
// The open sale's identity; a new one when none is noted.
int32_t IdentificadorVendaAberta();
