#pragma once
// The statement of an open table or comanda account for its conference ("CONFERÊNCIA DE CONTA"):
// its items (summed by product when grouped, else one by one with the cancelled and the
// transferred ones), the service charge of its table, the total and the share of each person;
// and the record that a conference was printed, with the printer's counters, which the PAF-ECF
// records report.
#include <QString>
#include <QStringList>

#include <cstdint>

// The account's statement into linhas, as wide as the receipt printer's line; the account's key,
// 0 (linhas empty) outside food mode or when the identification has no open account or no items.
int64_t MonteExtratoConta(const QString& identificacao, QStringList& linhas, bool consolidado);
// The account's conference marked and its record (one per account) written again.
bool RegistreConferenciaImpressa(int64_t conta);
