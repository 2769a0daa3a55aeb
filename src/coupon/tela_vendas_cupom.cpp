#include "coupon/tela_vendas_cupom.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/valores.h"

SituacaoCaixaVenda SituacaoCaixaSemTela() {
    SituacaoCaixaVenda s;
    s.encontrado = true;
    return s;
}

void AviseLeituraCaixaFalhou() {
    TfrmMyTimerDialog::MostreAtencao(QString::fromUtf8("ATENÇÃO\r\rNão foi possível ler o caixa atual no banco de dados. "
                                                       "Vendas NÃO serão permitidas até que ele possa ser lido.\r"
                                                       "Verifique a conexão com o banco de dados e tente novamente!"));
}

int32_t TelaVendasCupom::PDV_CupomNumero() const { return TextoToInteiro(CupomNumero().trimmed()); }

bool TelaVendasCupom::vendaDFe() const { return frmMain().ModoDFe(); }
int TelaVendasCupom::tipoDFeVenda() const { return frmMain().TipoDFe; }

