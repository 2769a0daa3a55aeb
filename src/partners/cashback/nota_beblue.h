#pragma once
// The customer's and the seller's CPF of each partner sale this till opened, with the open sale it
// was opened for (coupon/venda_aberta.h), noted beside the till in BEBLUE_<terminal>.PND of the PDV
// folder before the partner hears of a redemption: a sale whose coupon was stored while the
// partner was silent, or whose till stopped, is registered later with the CPFs it was opened with,
// and a stopped sale's recovery knows which pending sale is its own. Its line goes once the sale
// is registered or cancelled.
#include <QString>

#include <cstdint>

struct CPFsVendaBeBlue {
    QString cliente, vendedor;
    int32_t vendaAberta = 0;  // the open sale's identity when it was noted (read only)
};

// Writes (or rewrites) the sale's line under the open sale's identity; false when it could not be
// written, or when the note is there but cannot be read (nothing is written then).
bool AnoteCPFsVendaBeBlue(const QString& saleId, const CPFsVendaBeBlue& cpfs);
// The sale's CPFs as any till of the folder noted them; false when none did.
bool LeiaCPFsVendaBeBlue(const QString& saleId, CPFsVendaBeBlue& cpfs);
void EsquecaCPFsVendaBeBlue(const QString& saleId);
