#pragma once
// The statement of an open table or comanda account for its conference: its items (summed by
// product when consolidated) and its total, and the mark that its conference was printed.
#include <QString>
#include <QStringList>

#include <cstdint>

// The account's statement into linhas; the account's key, 0 when the identification has no open
// account (linhas then empty).
int64_t MonteExtratoConta(const QString& identificacao, QStringList& linhas, bool consolidado);
// The account's conference recorded as printed.
bool RegistreConferenciaImpressa(int64_t conta);
