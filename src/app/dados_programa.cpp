#include "app/instalacao_costuras.h"

#include "customers/registry/manutencao_clientes.h"
#include "data/records/manutencao.h"

void InstaleCosturasDados() {
    // The maintenance window's repair of the three customer indexes.
    instaleReparoManutencao(20, [] { RecrieIndicesClientes(); });
}
