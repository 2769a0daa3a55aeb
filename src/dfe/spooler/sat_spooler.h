#pragma once
// The SAT branch of the spooler: a CF-e issued and cancelled through the server's SAT device.
#include "dfe/fila/dfe_main.h"

// Issues the row's sale on the SAT; the row ends at 1000 or 900 (a sale the SAT may hold is
// recorded as the session in time-out for the recovery).
void SAT_EnvieDocumentoSpooler(const DadosDFe& dados);
// Cancels the last sale on the SAT; the row ends at 1009 or 909.
void SAT_CanceleDocumentoSpooler(const DadosDFe& dados, const DadosDFe& cancelado);
