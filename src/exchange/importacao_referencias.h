#pragma once
// The back office's reference tables in the server database, the last step of the data update:
// the ANP codes (CADANP.PEMU, else ANP.TAB), the price-change agenda (W6169AGN.PEMU), the FCP
// rates in force (CADFCP.PEMU) and the suppliers (FORNECEDORES.PEMU). Each table changes in one
// transaction with every value bound: a failure leaves it as it was.
#include "exchange/relatorio_importacao.h"

#include <QString>

// CADFCP.PEMU: a share copy that reads moves to the data folder, whose copy replaces the rates.
ResultadoTabela ImporteAliquotasFCP(const QString& pasta, RelatorioImportacao& relatorio);
// FORNECEDORES.PEMU (check-lined): the suppliers it lacks stay as deleted rows.
ResultadoTabela ImporteFornecedores(const QString& pasta, RelatorioImportacao& relatorio);
// The step: the ANP codes and their lists, the agenda, the FCP rates and the suppliers.
void ImporteTabelasReferencia(const QString& pasta, RelatorioImportacao& relatorio);
