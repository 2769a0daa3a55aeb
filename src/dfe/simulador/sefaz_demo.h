#pragma once
// The NFC-e mode of the demonstration station: a test certificate of its own (never a real one),
// the back office's NFC-e options naming it, the server list pointing at the simulated tax
// authority on the loopback, and that authority started with the station's PDV server.
//
// CONFIG.INI section "NFC-e - Simulador": "SEFAZ=SIMULADOR" starts it, "Porta=" its port. Its state
// (script ROTEIRO.TXT, documents, journal) is DATA/SEFAZ_SIMULADA/ (see sefaz_simulada.h).
#include <QString>

// Everything above in the station folder, each made only when missing; false with the reason.
bool CrieSefazDemo(const QString& pasta, QString& erro);
QString PastaSefazSimulada();

// With the setting on: starts pdv-sefaz-simulada (beside the running program, or `programa`);
// true when it runs or is not asked for.
bool IniciarSefazSimulada(const QString& programa = QString());
void PararSefazSimulada();
