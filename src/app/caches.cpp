#include "app/caches.h"

#include "common/estado.h"
#include "coupon/descontos_venda.h"
#include "customers/caches_clientes.h"
#include "registry/caches_cadastros.h"

std::vector<CarregadorCache>& CarregadoresCache() {
    // One row per area that keeps master data in memory, in the order they rely on each other.
    static std::vector<CarregadorCache> carregadores{
        {QStringLiteral("cadastros"), &CarregueCachesCadastros},
        {QStringLiteral("clientes"), &CarregueCachesClientes},
        // A bad rules file was reported; the sales go on without the discounts.
        {QStringLiteral("regras de bonificação"), [] { CarregueRegrasBonificacao(); return true; }},
    };
    return carregadores;
}

bool CarregueCaches() {
    for (const CarregadorCache& c : CarregadoresCache()) {
        if (c.carregue && c.carregue()) continue;
        frmMain().SystemLog(QStringLiteral("Falha ao carregar ") + c.nome);
        return false;
    }
    return true;
}
