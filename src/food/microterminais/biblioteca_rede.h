#pragma once
// Our stand-in for the two driver libraries on this platform: the terminals of a family are reached
// through the bus of our simulated microterminals, a separate program on the loopback
// (pdv-microterminais). The family's settings file names it: section "Simulador", key "Porta" (its
// port); "Painel=SIM" has the server start the program, with its panel, when nothing listens there.
// Without the key the library is not present.
//
// The line protocol, one command a line: "INICIO" (answered "OK" or "RECUSADO"), "LIMPE t",
// "CURSOR t l c", "TEXTO t <hex bytes>", "ECO t c", "FECHE"; the program sends "TECLA t c" for each
// key typed. Numbers are decimal.
//
// A bus that drops (the program ended or restarted) is joined again, first after half a second, then
// waiting twice as long after each failure up to 30 s, each step in the system log; once back, each
// display is sent again what it showed.
#include "food/microterminais/bibliotecas_microterminal.h"

inline constexpr int EsperaInicialReligarBarramentoMs = 500;
inline constexpr int EsperaMaximaReligarBarramentoMs = 30000;

inline constexpr const char* ProgramaMicroterminais = "pdv-microterminais";

std::unique_ptr<BibliotecaWTechLpt> AbraWTechLptRede(const QString& pastaPrograma);
std::unique_ptr<BibliotecaWiComm> CarregueWiCommRede(const QString& pastaPrograma, const QString& nome);
// The simulator program started by this run, if any, ended.
void PareProgramaMicroterminais();
