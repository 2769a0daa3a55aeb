#pragma once
// The back-office tables that go to the server database rather than to record files: the ICMS
// rates of each product per state, and the food service's product characteristics, the link of
// categories and characteristics, and the product categories. Every value is bound to its
// statement's parameter, never written into the statement's text, and each table changes in one
// transaction: a failure leaves it as it was.
#include "exchange/relatorio_importacao.h"

#include <QString>
#include <QStringList>

// ALIQS_UF_ICMS_PRODUTOS.PEMU into TAB_ALIQUOTA_ICMS_GCPS, for the products the station has.
ResultadoTabela ImporteAliquotasUF(const QString& pasta, RelatorioImportacao& relatorio);

// The check-lined lists of the food service's tables (the back office writes them with the same
// pair of parameters).
inline constexpr int ParametroListaTavolex1 = 6173, ParametroListaTavolex2 = 2917;
ResultadoTabela ImporteCaracteristicasProducao(const QString& pasta, RelatorioImportacao& relatorio);
ResultadoTabela ImporteCategoriaCaracteristicas(const QString& pasta, RelatorioImportacao& relatorio);
ResultadoTabela ImporteCategoriasProdutos(const QString& pasta, RelatorioImportacao& relatorio);
