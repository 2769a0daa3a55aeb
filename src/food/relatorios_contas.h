#pragma once
// The reports of the open accounts that the fiscal menu and the day close print as management
// reports: the open tables (with what each consumed), the items that came to an open account by a
// transfer, and the count of cancelled accounts still to be registered on the printer. Each is
// empty (or 0) outside food mode.
#include <QList>
#include <QStringList>

#include <cstdint>

// 48 columns; empty when no account is open (no heading either).
void RelatorioMesasAbertas(bool comItens, QStringList& linhas);
// 48 columns, one group per destination account; empty when no open account holds a transferred item.
void RelatorioTransferenciasMesa(QStringList& linhas);
// Cancelled accounts with a value and no coupon.
int32_t ConteContasAbertas();
// Their keys, in key order; false when the server database cannot be read.
bool ListeContasCanceladasSemCupom(QList<int64_t>& chaves);
