#include "customers/caches_clientes.h"

#include "customers/registry/clientes.h"
#include "customers/registry/placas_clientes.h"
#include "customers/registry/precos_clientes.h"

bool CarregueCachesClientes() {
    CarregueConfigClientes();
    CarregueCidadesIBGE();
    GruposPrecoMP& g = gruposPrecoMP();
    ListeGruposPrecoMP(g.codigos, g.entradas);
    return true;
}
