#pragma once
// The table of the station's nozzles and tanks that the pump-automation module is sent while the
// nozzle panel runs (PainelBicos::EnvieInformacoesEstacao): "TM_PEMUPDV" with this computer, the
// terminal and the CNPJ's digits; a "B" line per live nozzle (sale code, LMC tank, tank
// abbreviation, pump, automation address, price with 3 decimals, second price with 4); then a "T"
// line per tank, the first time a nozzle names it (number, that nozzle's capacity with 2
// decimals, stock with 3, never below 0, abbreviation). Every field wrapped in "þ".
#include <QStringList>

// The request's lines; empty without a live nozzle.
QStringList MonteInformacoesEstacao();
