#pragma once
// The after-sale steps of a stored coupon that reach the areas above the coupon: the fuelings
// settled in the automation, the cheques into the station cheque file, the pre-sales and quotes
// the sale sold, the credit-sale receipt with the customer's registry data. Each runs once, through
// the closing's note (coupon/apos_venda.h); the closing and the recovery run them, the recovery
// only those the note does not list yet.
#include "coupon/apos_venda.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

// The steps in the closing's order, each skipped when the note lists it: the consumption indexes
// and the cheques; the pre-sales and card-budget quotes the coupon settles (a failure is told
// there and the documents stay open).
void RegistreIndicesEChequesAposVenda(const RegCupom& cupom, const DadosAposVenda& dados);
void RegistreBaixaPreVendasAposVenda(const RegCupom& cupom, const DadosAposVenda& dados);
// The steps of the note not done yet, for the coupon stored under cupom's key with those items
// (the fuelings are those of its items). Each failure is told and the others still run.
void RegistreAposVenda(const RegCupom& cupom, const QVector<RegCupomProduto>& itens);
// The coupon's fuelings settled in the automation, once; false when that failed (it is tried
// again by the next pass or the recovery). The sale's own settlement (its fueling keys as the
// sales screen holds them) when given, else the items' fuelings.
bool LiquideAbastecimentosAposVenda(int32_t chave, const QVector<RegCupomProduto>& itens,
                                    const std::function<bool(int32_t)>& liquide = {});
// The closing's step: the receipt of a stored credit sale, printed once (the closing's note lists
// it), with the customer as the registry has him.
void ImprimaComprovantePrazoAposVenda(const RegCupom& cupom);
