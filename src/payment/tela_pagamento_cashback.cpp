// The payment screen's cashback line: the customer redeems it at the partner while the screen
// waits, and a redeemed line can no longer be changed.
#include "common/estado.h"
#include "partners/cashback/ciclo_beblue.h"
#include "partners/cashback/opcoes_beblue.h"
#include "partners/cashback/tela_beblue.h"
#include "payment/tela_pagamento.h"
#include "registry/formas/formas_pagamento.h"

bool TelaPagamento::pagueCashback(int linha, Valor valor) {
    const EstadoMain& m = frmMain();
    Linha& ln = l(linha);
    RegFormaPagamento f;
    if (!CashbackLigado() || opcoesBeBlue().FormaCashback == 0 || m.ModoProducao || m.ModoServidorImpressao ||
        m.ModoComanda || !ReturnFormaPagamento_ByIndex(ln.dados.formaPg, f) ||
        f.leia<"CODIGOPEMU">() != opcoesBeBlue().FormaCashback)
        return true;
    RegCupom cabecalho = c_.buffer ? c_.buffer->cabecalho() : RegCupom();
    if (linha >= 2 && cabecalho.leia<"NUMERO_COO">() <= 0 && !DocumentoEletronicoBeBlue(cabecalho)) return true;
    if (cabecalho.chave() < 1) cabecalho.grave<"INDEXFIELD">(-m.NumeroPDV);
    if (PagueComBeBlue(cabecalho, valor, linha, ln.dados.formaPg)) {
        ln.formaSomenteLeitura = ln.valorSomenteLeitura = true;
        return true;
    }
    ln.textoValor.clear();
    ln.formaSomenteLeitura = ln.valorSomenteLeitura = false;
    ln.textoForma.clear();
    ln.dica.clear();
    ln.dados.formaPg = -1;
    AtualizeTroco();
    focalize(forma(linha));
    selecione(forma(linha));
    return false;
}
