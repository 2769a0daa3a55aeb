#pragma once
// The simulated tank-gauge module of a station without a real one (the demonstration station):
// the program pdv-medidor-simulado on the loopback, started with the till and with the station's PDV
// server (each its own, over the same tanks) when the gauge's settings say "Simulador=S", stopped with
// it (and by itself when its folder goes away). Its folder is DATA/MEDIDOR_SIMULADO/ (tanks
// TANQUES.TXT, deliveries DESCARGAS.TXT, switches FALHAS.INI, journal DIARIO.TXT, the port the till's
// module took PORTA.TXT, the server's PORTA_SERVIDOR.TXT); its tanks are the station's LMC tanks the first time it starts, and their volumes
// follow the fuelings of the simulated automation's journal.
#include <QString>

QString PastaMedidorSimulado();
// True when no simulated module is wanted or it answers on its port (the link's port then).
bool IniciarMedidorSimulado(const QString& programa = {});
void PararMedidorSimulado();
// The station's tanks for the module: tank|volume|capacity|nozzle codes.
bool GraveTanquesMedidorSimulado(const QString& pasta);

// The demonstration station's gauge: the simulated module named in CONFIG.INI, read at each start.
bool CrieMedidorDemo(const QString& pastaEstacao);
