#pragma once
// The main menu's "Consultar cheque" with the on-line consultation on: the screen for the shift
// selected in the open registers list.
#include <cstdint>

void AbraConsultaChequesOnLine(int16_t tipoServico);
