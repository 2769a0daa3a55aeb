#pragma once
// A shift's record and its row of CAIXAS_TOTAL: dates as day numbers and "DD/MM/YYYY", times as
// minutes and "HH:MM", the nozzle list's two parts as one text, "T"/"F" for the deleted mark.
#include "data/records/layouts_caixas.h"

class Consulta;

// Binds the record's columns (INDEXFIELD to CODIGOPEMU_OPERADOR) to the parameters of the same
// names; a date or time that is not valid goes as 0.
void VinculeColunasCaixaTotal(Consulta& consulta, const RegCaixaTotal& turno);
// Fills the record from the query's current row; a closing day of 0 or less leaves the closing
// date and time empty.
void LeiaLinhaCaixaTotal(const Consulta& consulta, RegCaixaTotal& turno);
