#pragma once
// The simulated pump-automation module of a station that has no real one: the program
// pdv-automacao answering the command files in the module's folder, started with the till when
// the settings name it (section "Modulo Leitura das Bombas - Configuracoes", "QEVO_Modulo=SIMULADOR")
// and stopped with the till. A module already running for the folder is used as it is.
#include <QString>

// True when no simulated module is wanted or it runs; the program defaults to pdv-automacao beside
// this one.
bool IniciarModuloAutomacaoSimulado(const QString& programa = {});
void PararModuloAutomacaoSimulado();
// The settings name the simulated module and it is serving the station's folder.
bool ModuloAutomacaoSimuladoServindo();
// The module's state folder (its switches FALHAS.INI and its journal DIARIO.TXT).
QString PastaModuloAutomacaoSimulado();
// The module's BICOS.TXT in pastaEstado: each live nozzle with an automation address, its
// fuel-book nozzle, tank and the key of the tank's fuel, so the module records every fueling with
// them ("address|book nozzle|book tank|fuel key"). Written at each start of the module.
bool GraveBicosModuloSimulado(const QString& pastaEstado);
