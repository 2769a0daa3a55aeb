#pragma once
// The Z reductions of the register handed to the outside management system's export
// (partners/exports/exportacao_terceiros.h): the last count + 1 records, each with its totalizer
// lines. Called at start-up with 10 and after every Z reduction.
void ExporteReducoesZTerceiros(int quantidade);
