#pragma once
// The fuelings of a sale in the automation database: a fueling becomes the sale's (marked with
// the terminal + 100000) only while this till holds its reservation; after the coupon is
// stored its marked fuelings are settled with the coupon, once; and at start a till finds the
// fuelings it had marked when it stopped: those of a stored coupon are settled with it, those
// of no document are free again.
#include "coupon/abastecimentos_vendidos.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Reserves the fueling for this till (the compare-and-set of PDV_SELECAO): this till's number
// when it holds it now; otherwise who holds it (another till, a handheld terminal, a sale's
// mark); 0 only when the fueling is gone. A race lost to a change still in progress is tried
// again until the holder is known.
int32_t ReserveParaEstePDV(int32_t id);
// The notice of a fueling that could not be held for this sale, by its holder as the two calls
// around answer it: one already in this till's sale is said to be so, not another PDV's.
QString AvisoAbastecimentoIndisponivel(int32_t dono);

// Marks the fueling for this till's sale only when this till holds its reservation (or had
// marked it already). The holder's PDV_SELECAO when another holds it; 0 when it is gone or
// settled, or when the database refused; the mark on success.
int32_t MarqueAbastecimentoReservado(int32_t id);
// Back from the sale's mark to this till's reservation (the sales screen refused the item).
bool DesmarqueAbastecimento(int32_t id);

// After the coupon of key cupom was stored: settles the fuelings this till marked for it and
// checks that every fueling of the coupon's items (ids wrapped in 0xFE) is settled with it.
// False when the settlement failed; the fuelings stay marked and the next start (or the next
// call) settles them, never a second time.
bool LiquideAbastecimentosCupom(int32_t cupom, const QString& idsDoCupom);

// At start, before the sales screen lists fuelings: the fuelings this till left marked. Those
// in a stored coupon of this till are settled with it. The others stay marked while a document
// is open on this till (its recovery decides), else they go back to free: they were never sold.
// Answers how many were settled, -1 when the automation or the server database could not be read.
int RecupereAbastecimentosMarcados(bool documentoAberto);
