#include "registry/caches_cadastros.h"

#include "common/estado.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/kits/kits.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/codigos_anp.h"
#include "registry/produtos/indices_produtos.h"
#include "registry/produtos/produtos_fiscais.h"

CachesCadastros& cadastros() {
    static CachesCadastros caches;
    return caches;
}

bool CarregueCachesCadastros() {
    const bool indices = VerifiqueIndicesProdutos();
    if (!indices) frmMain().SystemLog(QStringLiteral("Erro ao recriar os índices de produtos."));
    CarregueTanquesLMC();
    CarregueKitsProdutos();
    CarregueDadosAuxiliaresProdutos();
    CarregueFormasPemu();
    // The back office's ANP table, when it left one, before the codes are listed.
    ImporteCodigosANP();
    ListeTabelaANP();
    return indices;
}
