#pragma once
// The report of the products and services one shift sold ("R E L A T O R I O   D E   V E N D A S
// P O R   C A I X A"): pages of 66 rows by 80 columns, the items summed by type, description,
// price, rate, bar code and group, fuel left out, then a page of sales per product group. Items
// of cancelled sales and of denied electronic documents count nowhere.
#include "cash/relatorio/leitura_turno.h"

#include <QStringList>

#include <cstdint>

inline constexpr int LinhasPaginaVendaProdutos = 66;

// The report's rows, every page but the last filled to 66 rows so that a page of 66 rows shows
// them as printed. False, with the message shown, when the shift's entries or coupon files could
// not be read; the rows then hold what was made before.
// A shift kept in the database is read through the copy, when given.
bool GereVendaProdutosServicos(int32_t turno, QStringList& linhas, const CopiaCuponsTurno& copia = {});

// The report shown in the report preview, which prints it or saves it; false when there was
// nothing to show.
bool ImprimaVendaProdutosServicos(int32_t turno, const CopiaCuponsTurno& copia);
