#pragma once
// The back office's payment forms (FormasPG.PEMU) into FORMASPG.DAT, its cash registers
// (CAIXAS.PEMU) into CAIXAS.DAT with the registers without nozzles (CAIXASSB.DAT) and each
// register's configuration (CFGBPC.DAT), and its employees (FUNC.PEMU) with their access
// profiles.
#include "exchange/relatorio_importacao.h"

#include <QString>

ResultadoTabela ImporteFormasPagamento(const QString& pasta, RelatorioImportacao& relatorio);
// Whether the last import brought the payment form of back-office code 1002.
bool ExisteFormaPagamento1002();
ResultadoTabela ImporteCaixas(const QString& pasta, RelatorioImportacao& relatorio);
// The older .FIP forms: fewer fields, each line with its check field.
ResultadoTabela ImporteFormasPagamentoFIP(const QString& pasta, RelatorioImportacao& relatorio);
ResultadoTabela ImporteCaixasFIP(const QString& pasta, RelatorioImportacao& relatorio);
// FUNC.FIP: employees without access profiles; the profiles they had stay.
ResultadoTabela ImporteFuncionariosFIP(const QString& pasta, RelatorioImportacao& relatorio);
ResultadoTabela ImporteFuncionariosPEMU(const QString& pasta, RelatorioImportacao& relatorio);
