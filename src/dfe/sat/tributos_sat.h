#pragma once
// The approximate taxes (consumer transparency) of a SAT sale: each item's figure goes into its
// CF-e record, the coupon's federal, state and municipal sums into the extract, from the IBPT table
// of the run; without it every figure is zero.
#include "common/valor.h"
#include "data/records/layouts_produtos.h"

#include <QString>

#include <cstdint>

struct TributosAproximadosSAT {
    Valor total, federal, estadual, municipal;
    QString fonte;
};

TributosAproximadosSAT SAT_TributosItem(const RegProduto& produto, Valor valorItem);
// The stored coupon's sums over its items (an item counts when its total is above zero); the
// source is the last item's. Zero when the coupon cannot be read.
TributosAproximadosSAT SAT_TributosCupom(int32_t cupom);
// The same for the coupon whose CF-e has this access key (its queued document's coupon).
TributosAproximadosSAT SAT_TributosDoCFe(const QString& chave);
