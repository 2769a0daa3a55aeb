#include "coupon/tela_vendas_cupom.h"

#include "common/estado.h"
#include "common/valores.h"

SituacaoCaixaVenda SituacaoCaixaSemTela() {
    SituacaoCaixaVenda s;
    s.encontrado = true;
    return s;
}

int32_t TelaVendasCupom::PDV_CupomNumero() const { return TextoToInteiro(CupomNumero().trimmed()); }

bool TelaVendasCupom::vendaDFe() const { return frmMain().ModoDFe(); }
int TelaVendasCupom::tipoDFeVenda() const { return frmMain().TipoDFe; }

