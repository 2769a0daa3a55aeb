#include "customers/caches_clientes.h"

#include "customers/fichas/opcoes_prevenda.h"
#include "customers/opcoes/opcoes_clientes_retaguarda.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/placas_clientes.h"
#include "customers/registry/precos_clientes.h"

bool CarregueCachesClientes() {
    CarregueConfigClientes();
    CarregueCidadesIBGE();
    GruposPrecoMP& g = gruposPrecoMP();
    ListeGruposPrecoMP(g.codigos, g.entradas);
    // The back office's options need not exist: their defaults hold then.
    CarregueOpcoesEmissaoCupom();
    CarregueOpcoesContaCorrente();
    CarregueOpcoesPreVenda();
    return true;
}
