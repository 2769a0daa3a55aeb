// The special prices of the payment forms on the payment screen.
#include "payment/tela_pagamento.h"

#include "common/mensagens.h"
#include "common/valores.h"
#include "payment/preco_especial_forma.h"
#include "payment/senha_preco_especial.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/precos/precos_especiais.h"

Valor TelaPagamento::PrecoEspecialFormaPg(int32_t forma, bool& perguntado, Valor total, Valor parte) {
    RegFormaPagamento f;
    if (!c_.buffer || !c_.servicos.precoEspecialItem || !ReturnFormaPagamento_ByIndex(forma, f) ||
        !ValideFormaPgReservada(f, false))
        return {};
    // Vouchers never change the price; a form fixed for the sale keeps the sale's.
    const int32_t codigo = f.leia<"CODIGOPEMU">();
    if ((codigo >= 1000 && codigo <= 1003) || c_.formaPagamentoDefinida > 0) return {};
    const int32_t grupo = f.leia<"CODTABELAPRECOESPECIAL">();
    RegGrupoPreco registroGrupo;
    if (grupo <= 0 || !ReturnGrupoPreco(grupo, registroGrupo)) return {};
    TabelaPrecoEspecial tabela;
    CarregueTabelaPrecoEspecialFormaPagamento(grupo, tabela);
    Valor soma;
    bool semPrecoEspecial = false;
    for (const RegCupomProduto& item : c_.buffer->itens()) {
        if (semPrecoEspecial || item.leia<"CANCELADO">()) continue;
        const int32_t abastecimento = item.leia<"INDEXFIELD_PEMUAUT">();
        if (abastecimento > 0 && c_.servicos.abastecimentoRecebidoFora &&
            c_.servicos.abastecimentoRecebidoFora(abastecimento))
            continue;
        Valor especial;
        if (!c_.servicos.precoEspecialItem(tabela, item, especial)) continue;
        const Valor parcela = ParcelaProporcional(total, item.leia<"TOTAL">(), parte);
        Valor diferenca = DiferencaPrecoEspecial(parcela, especial, item.leia<"PRECO_VENDA">());
        if (tabela.SenhaTabelaEspecial > 0 && !perguntado) {
            perguntado = true;
            while (!PecaSenhaPrecoEspecial(tabela.SenhaTabelaEspecial, item.leia<"PRODUTO_DESC">().trimmed())) {
                EmitaBipe();
                if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                          QStringLiteral("Confirma a venda do item SEM a utilização da tabela de "
                                                         "preços especiais?"),
                                          mtConfirmation, 0, mrNo, mbYes | mbNo) == mrYes) {
                    diferenca = Valor();
                    perguntado = false;
                    semPrecoEspecial = true;
                    break;
                }
            }
        }
        soma += diferenca;
    }
    return soma;
}

Valor TelaPagamento::AjustePrecoEspecialLinha(int32_t forma, bool& perguntado, Valor pagoAntes, Valor parte,
                                              Valor total) {
    // A line paying more than is due (change) pays only the rest of the total.
    const Valor efetiva = parte > total ? total - pagoAntes : parte;
    return efetiva.bruto() > 0 ? PrecoEspecialFormaPg(forma, perguntado, total, efetiva) : Valor();
}

void TelaPagamento::recalculePrecoEspecial(int ultima, bool estimativa) {
    if (!c_.precoEspecialFormas) return;
    const Valor total = totalGeral_;
    bool perguntado = estimativa;  // an estimate never asks a password
    Valor soma, pagoAntes;
    for (int n = 1; n <= ultima; ++n) {
        const int32_t forma = l(n).dados.formaPg;
        if (n < ultima) {
            const Valor v = TextoToValor(l(n).textoValor);
            pagoAntes += v;
            if (forma >= 0) soma += AjustePrecoEspecialLinha(forma, perguntado, pagoAntes, v, total);
        } else if (forma >= 0) {
            soma += AjustePrecoEspecialLinha(forma, perguntado, pagoAntes, total - pagoAntes, total);
        }
    }
    if (estimativa && soma.zero()) return;
    ajustePrecoEspecial_ = soma;
    descAcres_ = ArredondeValor(2, ajusteInicial_ + soma);
    definaTotal(subTotalTela() + descAcres_);
}
