#pragma once
// The period sales collection: every item sold in a date period as one 0xFE line of 25 fields
// with its coupon (fields 0 to 8), the item (9 to 22), its net total (23) and its share of the
// coupon's discount or surcharge (24). The shares are whole cents and add up to the coupon's
// DESCACRES exactly, the cents left over going to the lines with the smallest totals first.
#include <QStringList>

#include <cstdint>

void ReturnVendasPeriodo(QStringList& Lista, int32_t DiaINI, int32_t DiaFIM, int32_t CupomINI, int32_t CupomFIM,
                         int32_t IDCopia_NumeroECF);

// The field numbers of a collection line the reports read.
namespace CampoColeta {
inline constexpr int Chave = 0, Numero = 1, CupomCancelado = 3, NumeroItem = 9, ItemCancelado = 10, Tipo = 13,
                     Produto = 14, ProdutoPemu = 15, Quantidade = 16, Aliquota = 17, PrecoVenda = 21, Total = 22,
                     Liquido = 23, Parcela = 24;
}
