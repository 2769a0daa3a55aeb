#pragma once
// The sales screen's small operations on the automation database: how many fuelings are still
// waiting to be sold (for the station or for one register's nozzles), a nozzle's totalizer as
// the automation saw it less what is pending, the operator's flip of a fueling's payment mark,
// and the return of a fueling to the pending list (a deleted calibration). Every value goes
// into the statements as a parameter.
#include "common/valor.h"

#include <QString>

#include <cstdint>

// Pending fuelings on this installation's nozzles (the nozzle cache's addresses).
int32_t ContarAbastecimentosPendentes();
int32_t QdeAbastecimentosPendentes();
// Pending fuelings on the nozzles of a register's shift (its key in CAIXAS_TOTAL); 0 when the
// shift cannot be read or names no nozzle.
int32_t QdeAbastecimentosPendentesCaixa(int32_t turno);
// The nozzle numbers of a shift's list ("[record key]" entries, text after the last "]" ignored)
// as automation addresses, each wrapped in 0xFE.
QString HexasDosBicosDoTurno(const QString& bicosDoTurno);

// The line totalizer less the pending volume of the nozzle, never below 0; false when the
// nozzle has no automation or a query failed.
bool Qevo_ReturnEncerranteLinha(int32_t bico, Valor& encerrante);
// Flips the payment-received digit of the fueling's status; refused (with the message) for a
// payment taken on a handheld terminal.
bool Qevo_InvertaStatusPagamentoAbastecimento(int32_t codigo);
// A new pending fueling for a deleted calibration. True when inserted or when the nozzle has
// no automation; false when no key could be taken or the insert failed.
bool FB_QEVO_EstorneAbastecimento(int32_t bico, int32_t vendedor, Valor encerrante, Valor ppl, Valor valor,
                                  Valor volume);
