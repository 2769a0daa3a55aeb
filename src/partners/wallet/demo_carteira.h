#pragma once
// The demonstration station's digital wallet: the bank simulated on the loopback
// (pdv-carteira-itau-simulada, started with the till), its certificates, the wallet's settings
// file for this machine's tills and the installation values in CONFIG.INI.
#include <QString>
#include <QStringList>

QString PastaCarteiraItauSimulada();  // DATA/CARTEIRA_ITAU_SIMULADA/ of the station
bool CrieCarteiraItauDemo(const QString& pasta);
QStringList GuiaCarteiraItauDemo();

// With the till: when CONFIG.INI names the simulated bank ("Simulador=S"), it is started and the
// installation values point at it; stopped at the end.
bool InicieCarteiraItauSimulada();
void PareCarteiraItauSimulada();
