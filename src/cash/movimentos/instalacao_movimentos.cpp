#include "cash/movimentos/instalacao_movimentos.h"

#include "cash/movimentos/forms/frmvendas_movimento.h"
#include "cash/movimentos/registro_movimento.h"
#include "cash/servicos_caixa.h"

void InstaleMovimentosCaixa() {
    ServicosCaixa& s = servicosCaixa();
    s.Suprimento = [](int32_t turno) { TfrmVendas_Movimento::Execute(TipoMovimento::Suprimento, turno); };
    s.Despesa = [](int32_t turno) { TfrmVendas_Movimento::Execute(TipoMovimento::Despesa, turno); };
    s.Receita = [](int32_t turno) { TfrmVendas_Movimento::Execute(TipoMovimento::Receita, turno); };
    s.Vale = [](int32_t turno) { TfrmVendas_Movimento::Execute(TipoMovimento::Vale, turno); };
}
