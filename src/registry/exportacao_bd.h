#pragma once
// The copy of the registries' record files into their mirror tables of the server database
// (PRODUTOS_MAIN, FORMASPG_MAIN), which other programs and the stored procedures read. Each copy
// runs in one transaction: every row is first marked deleted, then each record of the file is
// written with its own mark, so a record gone from the file never stays active in the table.
#include <functional>

class Conexao;

using ProgressoExportacao = std::function<void(int percentual)>;

// On the given connection, or the server database's when none; false (nothing changed) on any
// failure.
bool ExporteProdutosParaBD(const ProgressoExportacao& progresso = {}, Conexao* conexao = nullptr);
// The employees with their access flags and CPF (seventy "0" and 0 without a profile).
bool ExporteFuncionariosParaBD(const ProgressoExportacao& progresso = {}, Conexao* conexao = nullptr);
bool ExporteFormasPagamentoParaBD(const ProgressoExportacao& progresso = {}, Conexao* conexao = nullptr);
