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
// A food-service station's kitchen: the coupon's production status registered (10 when it was
// stored cancelled) and the items of the accounts it settled still on a monitor closed.
void RegistreCozinhaAposVenda(const RegCupom& cupom, const DadosAposVenda& dados);
void RegistreBaixaPreVendasAposVenda(const RegCupom& cupom, const DadosAposVenda& dados);
// The stored coupon's file for the station's outside management system (when it exports): a file
// already there with the same lines is left, so running it again after a stop writes nothing new.
void ExporteTerceirosAposVenda(const RegCupom& cupom);
// The steps of the note not done yet, for the coupon stored under cupom's key with those items
// (the fuelings are those of its items). Each failure is told and the others still run.
void RegistreAposVenda(const RegCupom& cupom, const QVector<RegCupomProduto>& itens);
// The coupon's fuelings settled in the automation, once; false when that failed (it is tried
// again by the next pass or the recovery). The sale's own settlement (its fueling keys as the
// sales screen holds them) when given, else the items' fuelings.
bool LiquideAbastecimentosAposVenda(int32_t chave, const QVector<RegCupomProduto>& itens,
                                    const std::function<bool(int32_t)>& liquide = {});
// The loyalty programmes' steps, each once: a transaction stored (or a Lumbrex file written) by a
// closing stopped before its step was noted counts as done, so the customer is never asked twice;
// a closing stopped inside a dialog asks again. Lumbrex only for a printer coupon or a SAT CF-e not
// closed by the automatic emission; Dotz none for a credit sale while its audit bars it; ClubPetro
// with the products-only option only when the coupon holds a product.
void RegistreLumbrexAposVenda(const RegCupom& cupom, bool emissaoAutomatica);
// Points programmes ask the customer at the counter: a coupon the till makes by itself (automatic
// issue, the fuelings sold before the Z) or a série D note registers none.
void RegistreDotzAposVenda(const RegCupom& cupom, bool semClienteNoBalcao);
void RegistreClubPetroAposVenda(const RegCupom& cupom, bool semClienteNoBalcao);
// The closing's step: the receipt of a stored credit sale, printed once (the closing's note lists
// it), with the customer as the registry has him.
void ImprimaComprovantePrazoAposVenda(const RegCupom& cupom);
