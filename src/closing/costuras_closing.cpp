#include "closing/costuras_closing.h"

#include "cash/costuras_cash.h"
#include "closing/servicos_fechamento.h"
#include "common/estado.h"

namespace {

// A hook kept in the area's struct (it lives for the whole run).
template <typename Gancho>
Costura costura(const char* funcionalidade, const char* nome, const Gancho& gancho, std::function<bool()> usada = {}) {
    return Costura{QString::fromUtf8(funcionalidade), QString::fromUtf8(nome), GanchoPreenchido(gancho), std::move(usada),
                   true};
}

bool modoECF() { return !frmMain().ModoDFe(); }
bool modoDFe() { return frmMain().ModoDFe(); }

}  // namespace

TabelaCosturas CosturasFechamentoCaixa() {
    const ServicosFechamento& f = servicosFechamento();
    return {
        costura("Fechamento de caixa: cupons das diferenças de encerrantes",
                "ServicosFechamento::EmitaCuponsDiferencaEncerrantes", f.EmitaCuponsDiferencaEncerrantes, &modoECF),
        costura("Fechamento de caixa: cupom do estoque digitado", "ServicosFechamento::EmitaCupomEstoqueDigitado",
                f.EmitaCupomEstoqueDigitado),
        costura("Fechamento de caixa: vendas complementares (documento eletrônico)",
                "ServicosFechamento::EmitaVendasComplementares", f.EmitaVendasComplementares, &modoDFe),
        costura(FuncionalidadeMedicaoTanquesFechamento, "ServicosFechamento::MedicaoTanques", f.MedicaoTanques),
        costura(FuncionalidadeEncerrantesMecanicos, "ServicosFechamento::RegistreEncerrantesMecanicos",
                f.RegistreEncerrantesMecanicos),
        costura("Fechamento de caixa: volta ao menu de vendas", "ServicosFechamento::VolteMenuVendas",
                f.VolteMenuVendas),
        costura("Fechamento de caixa: fim do sistema", "ServicosFechamento::FinalizeSistema", f.FinalizeSistema),
    };
}
