#pragma once
// The back office's products (PRODUTOS.PEMU, 46 fields a line) into PRODUTOS.DAT with its
// indexes, the product groups, subgroups and families, and the tax rates the fiscal printer
// still lacks (ALIQUOTAS.ADD, programmed at the printer's next start).
#include "exchange/relatorio_importacao.h"

#include <QString>
#include <QStringList>

ResultadoTabela ImporteProdutos(const QString& pasta, RelatorioImportacao& relatorio);
// The same file for the initial load: the second rate (field 19) replaces the first for any
// product, and the sale's fiscal code is 5102 followed by the tax situation.
ResultadoTabela ImporteProdutosImplantacao(const QString& pasta, RelatorioImportacao& relatorio);
// PRODUTOS.FIP, the older form: codes, names, units and prices only; no groups, side files or rates.
ResultadoTabela ImporteProdutosFIP(const QString& pasta, RelatorioImportacao& relatorio);
