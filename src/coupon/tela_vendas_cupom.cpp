#include "coupon/tela_vendas_cupom.h"

#include "common/estado.h"
#include "common/valores.h"

namespace {

std::function<SituacaoCaixaVenda(int32_t)>& consultaCaixa() {
    static std::function<SituacaoCaixaVenda(int32_t)> c;
    return c;
}

}  // namespace

void instaleConsultaSituacaoCaixa(std::function<SituacaoCaixaVenda(int32_t)> consulta) {
    consultaCaixa() = std::move(consulta);
}
bool ConsultaSituacaoCaixaInstalada() { return static_cast<bool>(consultaCaixa()); }

SituacaoCaixaVenda ConsulteSituacaoCaixa(int32_t caixa) {
    if (consultaCaixa()) return consultaCaixa()(caixa);
    SituacaoCaixaVenda s;
    s.encontrado = true;
    return s;
}

int32_t TelaVendasCupom::PDV_CupomNumero() const { return TextoToInteiro(CupomNumero().trimmed()); }

bool TelaVendasCupom::vendaDFe() const { return frmMain().ModoDFe(); }
int TelaVendasCupom::tipoDFeVenda() const { return frmMain().TipoDFe; }

SituacaoCaixaVenda TelaVendasCupom::situacaoCaixa(int32_t caixa) const { return ConsulteSituacaoCaixa(caixa); }
