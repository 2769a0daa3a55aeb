#pragma once
// The product-group links of the initial load: PRODUTOS_GRUPOS.DAT deleted and written anew from
// PRODUTOS.PEMU, one link a line, keyed by the product's back-office code, or by 9999 (fuel) or
// 7777 (services) followed by its first four digits; a product whose price keeps it out of
// PRODUTOS.DAT still gets its link.
#include "exchange/relatorio_importacao.h"

#include <QString>

#include <cstdint>

// The key of a product's link: the back-office code, or the prefix of its kind and the code's
// first four digits (leading zeros added).
int32_t ChaveGrupoProdutoImplantacao(const QString& codigo, int tipo);

// The step; the label only tells a missing file, the gauge stays where it is.
void ImporteGruposProdutos(const QString& pasta, RelatorioImportacao& relatorio);
