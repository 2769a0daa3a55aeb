#pragma once
// The back office's check-lined tables of the closing and the invoices: the closing by inventory
// (FECHINV.PEMU, taken into the data folder, where the closing reads it; without a valid one the
// closing by inventory is off), the forecourt-inventory values (FIDELIDADE.PEMU into W6169150.DAT)
// and the customers' pending invoices (FATURAS_PENDENTES.PEMU into W6169069.DAT with its indexes
// .IDX and .CLI, a payment made at the till kept). For these two, a file that is missing or fails
// its check leaves its table as it was; a table is put in place whole.
#include "exchange/relatorio_importacao.h"

#include <QString>

ResultadoTabela ImporteFechamentoInventario(const QString& pasta, RelatorioImportacao& relatorio);
ResultadoTabela ImporteFidelidade(const QString& pasta, RelatorioImportacao& relatorio);
ResultadoTabela ImporteFaturasPendentes(const QString& pasta, RelatorioImportacao& relatorio);
