#include "app/instalacao_costuras.h"

#include "customers/registry/manutencao_clientes.h"
#include "common/mensagens.h"
#include "data/records/manutencao.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"

void InstaleCosturasDados() {
    // The maintenance window's repair of the three customer indexes.
    instaleReparoManutencao(20, [] { RecrieIndicesClientes(); });
    // The Z register's date index, with every record's check value recomputed.
    instaleReparoManutencao(22, [] {
        if (!RecrieIndiceReducaoZ())
            MostreErro(QStringLiteral("Erro em disco ao criar arquivo REDUCAOZ.IDX! Verifique o espaço disponível!"));
    });
}
