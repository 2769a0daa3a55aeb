#include "app/exportacao_programa.h"

#include "cash/movimentos/saques_frota.h"
#include "cash/servicos_caixa.h"
#include "customers/opcoes/opcoes_clientes_retaguarda.h"

void InstaleExportacaoCaixa() {
    // A shift with fleet withdrawals has movement, when the fleet accounts are on.
    servicosCaixa().SaquesFrotaDoCaixa = [](int32_t turno) {
        QStringList linhas;
        return opcoesContaCorrente().NovaContaCorrente && ListeSaquesFrotaDoCaixa(turno, linhas) && !linhas.isEmpty();
    };
}
