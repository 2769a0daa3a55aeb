#pragma once
// The change cheques a shift handed out, rebuilt in FECHAMENTOCAIXA_CHEQUESTROCO of the server
// database from the sales' change rows, the freight-voucher receipts' change records and the
// value exchanges, one row per use. A closed shift's rows are never touched again; an open
// shift's are replaced in one transaction, so running it twice leaves one set.
#include <QStringList>

#include <cstdint>

void RegistreChequesTrocoFechamento(int32_t turno);
// The keys of the shift's freight vouchers; false when their file is there and could not be read
// whole (a missing file has none).
bool ListeValesFreteCaixa(int32_t turno, QStringList& lista);
