#pragma once
// The back office's smaller tables: expense and revenue types (matched by code as the master
// data are), and the tables replaced whole by each export: special-price groups and their rules,
// the prices per nozzle, the change cheques, the LMC tanks and the fuels. A missing or cut export
// file leaves its table as it was.
#include "exchange/relatorio_importacao.h"

#include <QString>

ResultadoTabela ImporteDespesas(const QString& pasta, RelatorioImportacao& relatorio);
ResultadoTabela ImporteDespesasFIP(const QString& pasta, RelatorioImportacao& relatorio);
ResultadoTabela ImporteReceitas(const QString& pasta, RelatorioImportacao& relatorio);
ResultadoTabela ImporteGruposPrecos(const QString& pasta, RelatorioImportacao& relatorio);
// The same for the initial load: PRECOS.PEMU without a group leaves both files absent.
ResultadoTabela ImporteGruposPrecosImplantacao(const QString& pasta, RelatorioImportacao& relatorio);
ResultadoTabela ImportePrecosBico(const QString& pasta, RelatorioImportacao& relatorio);
ResultadoTabela ImporteChequesTroco(const QString& pasta, RelatorioImportacao& relatorio);
ResultadoTabela ImporteTanques(const QString& pasta, RelatorioImportacao& relatorio);
ResultadoTabela ImporteCombustiveis(const QString& pasta, RelatorioImportacao& relatorio);
// KITPRODUTOS.PEMU, a check-lined list, into W6169144.DAT and the kit list of the registry.
ResultadoTabela ImporteKitsProdutos(const QString& pasta, RelatorioImportacao& relatorio);
