#pragma once
// What a start claims on its station (data/posses_estacao.h): a till (of any selling mode) its
// terminal number, a server mode the station's one PDV server, the print server the station's one
// print server. Another run holding it refuses the start, naming the holder.
#include <QString>

struct ParametrosInicio;
struct OcupantePosse;

// The claim of the start's mode, once the server database is up (without it nothing is claimed
// now: the sale's recovery claims the terminal before it acts). False after the refusal, shown,
// logged and written to the standard error. The renewal runs from here on.
bool TomePossesDaPartida(const ParametrosInicio& p, const QString& pastaEstacao);
// The claim's key for the mode; empty for the modes that claim nothing.
QString ChavePossePartida(const ParametrosInicio& p, int numeroPDV);
// The refusal's text for that key and holder.
QString MensagemPosseOcupada(const QString& chave, const OcupantePosse& ocupante);
// The orderly end gives the claims up.
void LiberePossesDoPrograma();
