#pragma once
// Tabs that change which items they hold, or end without a sale: two open tabs merged into a
// new one, items moved (whole or a part of their quantity) to another tab or a new one, a tab
// cancelled with its reason and authorising manager. Each runs in one server-database
// transaction: other PDVs see nothing of it or all of it.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Two keys as text, the first leading (the new tab inherits its header); the new key or 0.
int64_t MescleFichas(const QStringList& chaves);

// Lines "þnumberþþstaying quantityþþmoving quantityþ"; destination 0 or below: a new tab under
// the identification. The moves, both totals, the emptied tab's mark and the renumbering of the
// source commit together. True when all of it did.
bool TransfiraItensFicha(const QString& identificacao, const QStringList& linhas, bool contaInteira,
                         int64_t destino, int64_t origem);

// Tests stop a till inside a transfer: the step is called with "itens" after the last item was
// written, "totais" once the totals are rewritten and "confirmado" after the commit.
void instalePassoTransferenciaFicha(std::function<void(const char* passo)> passo);

// The open tab cancelled (STATUS 9) with the manager's back-office code, the shift, the
// observation and the reason (its first 128 characters).
bool CanceleFicha(int32_t gerente, int32_t caixa, const QString& observacao, const QString& motivo, int64_t chave);

// "CANC.PV=<code>" / "CANC.ITEM=<code>" lines of the pre-sale options.
bool FuncionarioPodeCancelarPV(int32_t codigo);
bool FuncionarioPodeCancelarItemPV(int32_t codigo);
