#pragma once
// The lines the nozzle panel hands to the fiscal menu: the pending fuelings report ("#AP:"
// lines under "ABASTECIMENTOS PENDENTES"), each fueling's nozzle with its initial and final
// totalizers and its volume, and the totalizer text of the pump alerts.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// A totalizer in 11 characters: three decimals with a decimal comma, zeros in front, only the
// last 11 characters of a longer one (1234,567 gives 0001234,567).
QString EncerranteOnzeCaracteres(Valor encerrante);

// "#AP:B" + nozzle (2 digits) + " EI" + initial + " EF" + final + " V" + volume.
QString LinhaAbastecimentoPendente(int32_t bico, Valor encerrante, Valor volume);

// The pending fuelings of the automation (discontinuity marks left out), sorted by nozzle, under
// the title; false, with the list empty, when there is none or the automation is not in use.
bool LinhasAbastecimentosPendentes(QStringList& lista, int larguraRelatorio);
inline bool RelatorioAbastecimentosPendentes(QStringList& lista, int larguraRelatorio) {
    return LinhasAbastecimentosPendentes(lista, larguraRelatorio);
}
