#pragma once
// The back office's customers (CLIENTES.PEMU, 37 fields a line) into CLIENTES.DAT with its
// indexes, the customers' price groups and messages, the kind-1 customers' values, the MP price
// list and the additional document texts (CLIENTES_MAIN), and the plates authorised for each
// customer (PLACAS.PEMU) into CLIENTES_PLACAS.DAT and its index. Customers go first: the plates
// look the customers up.
#include "exchange/relatorio_importacao.h"

#include <QString>

ResultadoTabela ImporteClientes(const QString& pasta, RelatorioImportacao& relatorio);
// The same file for the initial load: its first 29 fields only, and a customer the back office
// set aside (situation 2) is an ordinary record; an empty corporate name stays empty.
ResultadoTabela ImporteClientesImplantacao(const QString& pasta, RelatorioImportacao& relatorio);
ResultadoTabela ImportePlacas(const QString& pasta, RelatorioImportacao& relatorio);
// The older .FIP forms: CLIENTES.FIP (17 fields, no price groups) and PLACAS.FIP.
ResultadoTabela ImporteClientesFIP(const QString& pasta, RelatorioImportacao& relatorio);
ResultadoTabela ImportePlacasFIP(const QString& pasta, RelatorioImportacao& relatorio);
