#pragma once
// The simulated fiscal printer of a station: its settings for the demonstration station and the
// start of its serial program.
#include <QString>

// Writes the demonstration station's fiscal-printer settings into CONFIG.INI of its folder (port
// 1 on the simulated printer), unless the station already names a device, and the Elgin library's
// ELGIN.INI beside it when missing. False when a file could not be written.
bool GraveConfiguracaoECFDemo(const QString& pastaEstacao);

// Called at start-up: when CONFIG.INI names the simulated printer as the fiscal printer's device
// and the model speaks over the serial line (model 1), starts the simulated printer's program on
// its pseudo-terminal, unless it already runs, and waits for its port. Model 11 reaches the
// simulated printer in-process and needs nothing. The program is pdv-ecf beside the
// till's own unless another path is given. False when it could not be started.
bool IniciarECFSimulado(const QString& programa = {});
// Stops the program IniciarECFSimulado started (the printer keeps its state in its folder).
void PararECFSimulado();
