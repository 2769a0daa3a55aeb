#pragma once
// The tank gauge at start and at the end: its settings loaded, its simulated module started on a
// station that names it, the link closed and the module stopped with the program.
void InicieMedidorTanques();
void FinalizeMedidorTanques();
