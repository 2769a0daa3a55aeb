#pragma once
// The main window's steps at the end of a data update, handed to the data-update area
// (exchange/servicos_atualizacao.h).
//
// The hook programs are the settings' own, never a file the export brought: CONFIG.INI section
// "Atualizacao de Dados - Programas", for N from 1 to 9, "ProgramaN" (the program's file),
// "ArgumentosN" (its arguments, split as a command line is, with quotes; no shell reads them),
// "AguardarN" ("S": the update waits for its end) and "TempoLimiteN" (seconds, 60 when missing,
// 1 to 3600): a program still running then is killed, waited for or not. Each run is logged.
#include <QString>

struct ResultadoProgramaAtualizacao {
    QString programa;
    bool aguardado = false;
    int resultado = 0;  // its exit code, or a negative result of common/processos.h (unknown yet when not waited)
};
// The programs run now, in their order; those waited for with their result.
QList<ResultadoProgramaAtualizacao> ExecutarProgramasAtualizacaoDados();
// The distributor's fixed settings on its stations (the distributor's current-account card
// switched on), unless DEFAULT_VARNEL.OFF lies in the program folder.
void AplicarPadroesVarnel();

void InstaleCosturasAtualizacaoDados();
