#include "registry/costuras_registry.h"

#include "registry/nozzles/encerrantes_z.h"
#include "registry/ponto/ponto.h"

TabelaCosturas CosturasCadastros() {
    FontesEncerrantesZ& z = fontesEncerrantesZ();
    return {
        {QStringLiteral("Encerrantes da redução Z: último cupom"), QStringLiteral("FontesEncerrantesZ::ultimoCupom"),
         GanchoPreenchido(z.ultimoCupom), {}},
        {QStringLiteral("Encerrantes da redução Z: encerrante do bico na automação"),
         QStringLiteral("FontesEncerrantesZ::encerranteLinha"), GanchoPreenchido(z.encerranteLinha), {}},
        {QStringLiteral("Encerrantes da redução Z: primeiro cupom do dia seguinte"),
         QStringLiteral("FontesEncerrantesZ::primeiroCupomApos"), GanchoPreenchido(z.primeiroCupomApos), {}},
        {QStringLiteral("Encerrantes da redução Z: litros vendidos desde o cupom"),
         QStringLiteral("FontesEncerrantesZ::volumeDesde"), GanchoPreenchido(z.volumeDesde), {}},
        {QStringLiteral("Encerrantes da redução Z: leitura das bombas ativa"), QStringLiteral("FontesEncerrantesZ::automacaoAtiva"),
         GanchoPreenchido(z.automacaoAtiva), {}},
        {QStringLiteral("Encerrantes da redução Z: dia de movimento da impressora"),
         QStringLiteral("FontesEncerrantesZ::diaMovimento"), GanchoPreenchido(z.diaMovimento), {}},
        {QStringLiteral("Ponto do funcionário: identificação"), QStringLiteral("InstaleIdentificacaoPonto"),
         [] { return IdentificacaoPontoInstalada(); }, {}},
    };
}
