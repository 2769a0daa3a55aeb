#include "registry/costuras_registry.h"

#include "registry/ponto/ponto.h"

TabelaCosturas CosturasCadastros() {
    return {
        {QStringLiteral("Ponto do funcionário: identificação"), QStringLiteral("InstaleIdentificacaoPonto"),
         [] { return IdentificacaoPontoInstalada(); }, {}},
    };
}
