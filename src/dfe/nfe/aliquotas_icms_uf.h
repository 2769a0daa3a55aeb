#pragma once
// The ICMS rates of the other states: the back office sends, per product (its kind letter and
// barcode), the rate of each state (TAB_ALIQUOTA_ICMS_GCPS, the rates as "UF=rate" entries apart by
// ";" or "|"). An NF-e sold to another state takes the rate of the recipient's state into its
// items before its XML is built.
#include "common/valor.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <functional>

// The rate of `uf` in a rates text; 0 when the state is not there or its rate does not read.
Valor AliquotaDaUFNoTexto(const QString& aliquotas, const QString& uf);
// The product's rate for `uf` from the table; 0 when none.
Valor ReturnAliquotaICMSUF(QChar tipo, const QString& uf, const Valor& codigoBarras);
// The kind letter of an item type: 0 "P", 1 "C", 2 "S", 3 "K"; a null QChar for any other type,
// whose rate is never looked up.
QChar LetraTipoItemICMSUF(int tipoItem);

// For an NF-e coupon (NUMERO_CCF -55): every item not under tax substitution takes the rate of
// `uf` for its product where the table has one, in one transaction, and the open document in
// memory follows. True also when there was nothing to change; false when the coupon or its items
// could not be read or the change failed.
bool DFe_AjusteAliquotasICMSDaUF(int32_t cupom, const QString& uf);

// The open document of the sales screen (item type, rate, barcode); the program installs it.
std::function<void(int tipoItem, Valor aliquota, Valor codigoBarras)>& atualizacaoAliquotaItensDocumento();
