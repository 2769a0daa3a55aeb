#include "sales/demo_vendas.h"

#include "common/estado.h"
#include "common/pastas_estacao.h"
#include "common/valor.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/ecf_simulado.h"
#include "registry/produtos/produtos.h"

bool CrieVendasDemo(const QString& pasta) {
    PastasDaEstacao pastas(pasta);
    ECFSimulado ecf(PastaECFSimulado());
    bool ok = true;
    if (ecf.dados().Aliquotas.isEmpty())
        for (const auto& [taxa, iss] : {std::pair{18, false}, {12, false}, {25, false}, {5, true}})
            ok = ecf.programaAliquota(Valor::deInteiro(taxa), iss).executado() && ok;
    // A cheese sold by the kilogram, weighed on the checkout scale.
    RegProduto kg;
    if (ReturnIndexProduto_ByCodBarra(Valor::deInteiro(CodigoQueijoDemo)) <= 0) {
        kg.grave<"INDEXFIELD">(9001);
        kg.grave<"CODIGOPEMU">(99001);
        kg.grave<"CODIGOBARRA">(Valor::deInteiro(CodigoQueijoDemo));
        kg.grave<"DESCRICAO">(QStringLiteral("QUEIJO PRATO KG"));
        kg.grave<"FIGURACAO">(QStringLiteral("QUEIJO PRATO KG"));
        kg.grave<"UNIDADE">(2);
        kg.grave<"VENDA">(Valor::deInteiro(45));
        kg.grave<"VENDAFINAL">(Valor::deInteiro(45));
        kg.grave<"ESTOQUEATUAL">(Valor::deInteiro(100));
        kg.grave<"ALIQUOTAICMS">(Valor::deInteiro(18));
        // The tax data an electronic document takes: a taxed sale (CFOP 5102, CST 00) of a cheese
        // of medium moisture (NCM 0406.90.20).
        kg.grave<"CST_CFOP_SAIDA">(5102 * 1000);
        kg.grave<"CODIGONCM">(Valor::deInteiro(4069020));
        kg.grave<"PRODUTOPESADOBALANCA">(true);
        ok = SaveProdutoComIndices(kg) == 0 && ok;
    }
    return ok;
}
