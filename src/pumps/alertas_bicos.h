#pragma once
// The lines the nozzle panel hands to the fiscal menu: the pending fuelings report ("#AP:"
// lines under "ABASTECIMENTOS PENDENTES"), each fueling's nozzle with its initial and final
// totalizers and its volume, the nozzles still without communication ("#SC:"), and the pieces
// of the alerts the panel prints by itself (PainelBicos::MonitoreComunicacaoBicos,
// PainelBicos::PAF_VerifiqueSeTemosPerdaDeCombustivel).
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

// The nozzle in an alert: number (2 digits) + " (" + its fuel's code + " - " + description + ")";
// empty when the nozzle's fuel is not found.
QString LinhaBicoAlerta(int32_t bico);

// The report width of the alerts: the fiscal printer's columns.
int LarguraRelatorioAlertas();

// The nozzles whose communication is still lost ("#SC:" lines under "ALERTA: SEM COMUNICAÇÃO"),
// in PAF mode with the sales screen free of documents; the list stays empty otherwise.
void RelatorioSemComunicacao(QStringList& lista, int larguraRelatorio);

// The loss figure of a tank holding less than its pending fuelings: the shortfall plus a million
// litres with thousands dots and three decimals, its last ten characters (12,345 L gives
// 00.012,345), and the line of the alert.
QString FiguraPerdaCombustivel(Valor falta);
QString LinhaPerdaCombustivel(int32_t tanque, Valor falta, const QString& combustivel);

// The state's rule asks for the fuel-loss check: PAF mode in GO, RJ, SC, DF, ES or BA.
bool PAF_ExigePerdaCombustivel();
