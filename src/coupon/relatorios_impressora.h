#pragma once
// The shared dialogs' reports (preview, lists) print on the fiscal printer as management reports,
// judged by the printer reply rules of the sale; installed at start-up.
void InstaleRelatoriosNaImpressoraFiscal();
