#pragma once
// Lookups in the printer tables the process-wide state keeps (rates, payment forms, management
// reports, non-fiscal totalizers), filled by the layer and the drivers from the printer.
#include "common/valor.h"

#include <QString>

// A rate as the rate lists hold it: two digits, comma, two decimals ("05,00").
QString TextoAliquotaECF(Valor aliquota);
// The printer's index of a tax rate: "T" (ICMS) or "S" (ISS) and the rate searched in
// AliquotasECF; 0 when absent.
int ECF_IndiceAliquota(Valor aliquota, bool icms);
// The printer's own code of a tax rate as the rate lists hold it (the index text beside
// "T18,00" or "S05,00"); empty when the printer holds no such rate.
QString ECF_CodigoAliquota(Valor aliquota, bool icms);
// The printer's number of a payment form (first 15 characters compared); -1 when absent.
int ECF_IndiceFormaPagamento(const QString& forma);
// The code of the non-fiscal totalizer whose name begins with the first 13 characters of nome.
QString ECF_CodigoNaoFiscal(const QString& nome);
// The printer's index of the named management report to open for a title: 1 by default (0 on
// models 27 and 28 and in an electronic-document mode); with named reports in use, the name
// the legend file "W61683203_LRG.SET" gives the title, found in the printer's report list.
int ECF_IndiceRelatorioGerencial(const QString& titulo);
// The marker "W61683203_v" + the version's digits + ".SET" that turns named reports back into
// plain ones for this version.
bool RelatoriosNomeadosDesligadosNestaVersao();
