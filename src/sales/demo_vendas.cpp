#include "sales/demo_vendas.h"

#include "common/estado.h"
#include "common/pastas_estacao.h"
#include "common/valor.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/ecf_simulado.h"

bool CrieVendasDemo(const QString& pasta) {
    PastasDaEstacao pastas(pasta);
    ECFSimulado ecf(PastaECFSimulado());
    bool ok = true;
    if (ecf.dados().Aliquotas.isEmpty())
        for (const auto& [taxa, iss] : {std::pair{18, false}, {12, false}, {25, false}, {5, true}})
            ok = ecf.programaAliquota(Valor::deInteiro(taxa), iss).executado() && ok;
    return ok;
}
