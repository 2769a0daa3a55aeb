#pragma once
// The repairs of the stored coupons that the maintenance window runs: the rewrites of CUPOM.DAT
// and CUPOM_PRODUTOS.DAT that keep only sound records, and the rebuild of the consumption indexes
// of plates and customer documents. Each shows its progress in the processing window and tells
// the operator what it did; the coupon files stay untouched until a copy is complete.
#include "data/records/layouts_cupom.h"

#include <QString>

#include <cstdint>

// CUPOM_PRODUTOS.DAT through CUPOM_PRODUTOS.TMP1; the old file is kept under the first free
// suffix "_0001" to "_9999".
void ReescrevaArquivoProdutosCupons();
// CUPOM.DAT through CUPOM.TMP1, then both coupon indexes rebuilt.
void ReescrevaArquivoCupons();

// A sound item: its coupon's key above 0 and, after an item already kept (chaveAnterior -1
// before the first), not below that item's nor more than 100 above it; codes, quantity, total
// and price above 0; item number 1 to 1000; rate not above 10000,00; unit not above 10; texts
// without control characters nor characters above 247 other than "þ".
bool ItemCupomIntegro(const RegCupomProduto& item, int32_t chaveAnterior);

// The consumption indexes: "P_" + plate + ".NFO" and "C_" + the CPF/CNPJ in 14 digits + ".NFO",
// each the ascending keys (32-bit) of the stored coupons of that plate or document.
QString PastaInfoConsumo();
// The index names (without ".NFO") of a coupon's plate and customer document; empty when the
// coupon has none (plate "-" or not fit for a file name, document not a valid CPF/CNPJ).
QString NomeIndiceConsumoPlaca(const QString& placa);
QString NomeIndiceConsumoDocumento(const QString& documento);
// Deletes every index and writes them again from CUPOM.DAT.
void RecrieArquivosConsumoPlaca();
