#include "cash/costuras_cash.h"

#include "cash/servicos_caixa.h"
#include "common/estado.h"

namespace {

// A hook kept in one of the area's structs (they live for the whole run).
template <typename Gancho>
Costura costura(const char* funcionalidade, const char* nome, const Gancho& gancho, std::function<bool()> usada = {},
                bool construida = true) {
    return Costura{QString::fromUtf8(funcionalidade), QString::fromUtf8(nome),
                   GanchoPreenchido(gancho), std::move(usada), construida};
}

bool modoECF() { return !frmMain().ModoDFe(); }

}  // namespace

// The test-only stop points (instalePasso*) are not hooks of a feature and are left out, and so
// are the registry's reader, the PDV server's channel (each the area's own unless a test puts its
// own) and the prepaid card's back office (handed in by the screen's caller).
TabelaCosturas CosturasCaixa() {
    const ServicosCaixa& c = servicosCaixa();
    return {
        costura("Lançamentos de caixa: escolha do cliente", "ServicosCaixa::EscolhaCliente", c.EscolhaCliente),
        // The open registers list.
        costura("Vendas: tela de vendas do caixa escolhido", "ServicosCaixa::AbraTelaVendas", c.AbraTelaVendas),
        costura("Troca de caixa: documento aberto neste PDV", "ServicosCaixa::CupomAbertoNoTerminal",
                c.CupomAbertoNoTerminal),
    };
}
