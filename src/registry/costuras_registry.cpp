#include "registry/costuras_registry.h"

#include "registry/caches_cadastros.h"
#include "registry/nozzles/encerrantes_z.h"
#include "registry/ponto/ponto.h"

namespace {

template <typename F>
std::function<bool()> cheia(const F& gancho) {
    return [&gancho] { return bool(gancho); };
}

}  // namespace

TabelaCosturas CosturasCadastros() {
    FontesEncerrantesZ& z = fontesEncerrantesZ();
    return {
        {QStringLiteral("Encerrantes da redução Z: último cupom"), QStringLiteral("FontesEncerrantesZ::ultimoCupom"),
         cheia(z.ultimoCupom), {}},
        {QStringLiteral("Encerrantes da redução Z: encerrante do bico na automação"),
         QStringLiteral("FontesEncerrantesZ::encerranteLinha"), cheia(z.encerranteLinha), {}},
        {QStringLiteral("Encerrantes da redução Z: primeiro cupom do dia seguinte"),
         QStringLiteral("FontesEncerrantesZ::primeiroCupomApos"), cheia(z.primeiroCupomApos), {}},
        {QStringLiteral("Encerrantes da redução Z: litros vendidos desde o cupom"),
         QStringLiteral("FontesEncerrantesZ::volumeDesde"), cheia(z.volumeDesde), {}},
        {QStringLiteral("Encerrantes da redução Z: leitura das bombas ativa"), QStringLiteral("FontesEncerrantesZ::automacaoAtiva"),
         cheia(z.automacaoAtiva), {}},
        {QStringLiteral("Encerrantes da redução Z: dia de movimento da impressora"),
         QStringLiteral("FontesEncerrantesZ::diaMovimento"), cheia(z.diaMovimento), {}},
        {QStringLiteral("Estoque: produtos do food"), QStringLiteral("OpcoesCadastros::ProdutoDoFood"),
         cheia(cadastros().Opcoes.ProdutoDoFood), {}},
        {QStringLiteral("Ponto do funcionário: identificação"), QStringLiteral("InstaleIdentificacaoPonto"),
         [] { return IdentificacaoPontoInstalada(); }, {}},
    };
}
