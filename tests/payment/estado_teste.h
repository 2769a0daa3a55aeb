#pragma once
// The printer, TEF and payment fields of the process-wide state back as a fresh till has them.
#include "common/estado.h"

inline void LimpeEstadoPagamento() {
    EstadoMain& e = frmMain();
    e.ModeloECF = 0;
    e.PortaECF = 0;
    e.PortaECFAberta = false;
    e.TEFDedicadaAtiva = false;
    e.ModoDFeAtivo = false;
    e.FormasPagamentoVenda.clear();
    e.ValoresFormasPagamentoVenda.clear();
}
