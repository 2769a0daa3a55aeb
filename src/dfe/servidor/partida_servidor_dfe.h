#pragma once
// The PDV server's start-up steps of the document area, run once before its one-second pass.

// Unless REV-CFOP.OFF is in the program folder: starts the NFC-e transmitter's CFOP revision
// (its configuration in a new temporary file, "/REV-CFOP"), hidden and without waiting. True
// when it started.
bool DFe_ExecuteRevisaoCFOP();

// Stations of MG only, once: while REGS DFE / LIMPAR_HISTORICO_REJEICAO is empty the whole
// rejection history goes and the key takes today's date, whatever the delete's outcome (the
// failure is logged). True when the delete ran now and succeeded.
bool DFe_LimpeHistoricoRejeicao();
