#pragma once
// The exports a closed shift still owes the back office (the closing's mark, committed with the
// close of the shift row, or a late withdrawal's): each run again, one station at a time, and its
// mark taken away once the file, its signature and its history copy are written. The marks
// themselves are the cash area's (cash/fechamento/partes_fechamento.h).
#include "closing/exportacao/exportacao_caixa.h"

#include <cstdint>
#include <functional>

// One shift's export: true once whole. Tests hand a stand-in.
using ExportacaoTurno = std::function<bool(int32_t turno)>;

// The shift's export run again and, when whole, its mark taken away; false when it is still owed.
bool ConcluaExportacaoPendente(int32_t turno, const ExportacaoTurno& exporte = ExporteCaixaRetaguarda);
// Every export owed: at the program's start and whenever the open registers list is shown.
void ConcluaExportacoesPendentes(const ExportacaoTurno& exporte = ExporteCaixaRetaguarda);
// A closed shift that took a late withdrawal sent again: through its owed mark when the withdrawal
// could set it (a failed export stays owed), else once.
void ReexporteTurnoExtemporaneo(int32_t turno, bool marcado, const ExportacaoTurno& exporte = ExporteCaixaRetaguarda);
