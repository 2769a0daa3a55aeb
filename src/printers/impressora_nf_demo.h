#pragma once
// The simulated receipt printer of a station: when IMPRESSORAS.INI names the device "SIMULADOR",
// its program (pdv-ecf --termica) is started with the till and stopped with it; what it prints
// goes to DATA/IMPRESSORA_NF_SIMULADA/JORNAL.TXT.
#include <QString>

// IMPRESSORAS.INI of the station naming the simulated receipt printer, first, when the station
// has no such file.
bool GraveImpressoraNFDemo(const QString& pastaEstacao);
// False when it could not be started; true when there is nothing to start or it already runs.
bool IniciarImpressoraNFSimulada(const QString& programa = {});
void PararImpressoraNFSimulada();
