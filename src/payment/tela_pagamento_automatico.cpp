// The three timers that fill the payment screen by themselves: the automatic closing in cash,
// the pre-defined and handheld payments, and the forced customer voucher.
#include "payment/tela_pagamento.h"

#include "common/calendario.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "payment/config_pagamento.h"
#include "registry/formas/formas_pagamento.h"

// Fills one line as the operator would: the form's code and Enter, then the value and Enter.
void TelaPagamento::preenchaLinha(int linha, const QString& codigo, const QString& valor) {
    foco_ = forma(linha);
    l(linha).textoForma = codigo;
    FormaKeyEnter(linha);
    if (fechada_ || l(linha).dados.formaPg < 0) return;
    if (foco_ != TelaPagamento::valor(linha)) foco_ = TelaPagamento::valor(linha);
    l(linha).textoValor = valor.left(MaximoValor);
    l(linha).valorModificado = true;
    Enter();
}

TelaPagamento::~TelaPagamento() = default;

void TelaPagamento::desbloqueie() { bloqueio_.reset(); }

void TelaPagamento::Timer_FechamentoAutomaticoDinheiroTimer() {
    timerDinheiro_ = false;
    if (fechada_) return;
    const QString codigo = c_.tipoModuloAutomacao == 16 && !c_.marcaAutomacao
                               ? QStringLiteral("999")
                               : QString::number(ReturnIndexFormaDinheiro());
    preenchaLinha(1, codigo, ValorToTexto(total_));
    if (fechada_) return;
    LimpeFilaTeclado();
    LimpeFilaMouse();
    btnOkClick();
}

void TelaPagamento::Timer_FormaPGPreDefinidaTimer() {
    timerPreDefinida_ = false;
    // Filled and confirmed or not, the screen is the operator's once the filling ends: a
    // confirmation that stopped without closing it must not leave it deaf.
    struct Devolva {
        TelaPagamento& tela;
        ~Devolva() { tela.desbloqueie(); }
    } devolva{*this};
    if (fechada_) return;
    if (c_.formaPagamentoDefinida > 0 && c_.documentoQuitadoPOS) {
        const qsizetype n = std::min<qsizetype>(4, c_.pagamentosPOS_Formas.size());
        for (qsizetype i = 0; i < n && !fechada_; ++i) {
            RegFormaPagamento f;
            if (!ReturnFormaPagamento_ByCodigoPemu(TextoToInteiro(c_.pagamentosPOS_Formas[i].trimmed()), f)) continue;
            const int linha = int(i) + 1;
            preenchaLinha(linha, QString::number(f.leia<"CODIGOID">()), c_.pagamentosPOS_Valores.value(i));
            l(linha).dados.dadosCartao = c_.pagamentosPOS_NSU.value(i);
            l(linha).formaSomenteLeitura = l(linha).valorSomenteLeitura = true;
        }
        if (fechada_) return;
        if (n > 0)
            for (Linha& ln : linhas_) ln.formaSomenteLeitura = ln.valorSomenteLeitura = true;
        foco_ = Campo::btnOk;
        if (troco().bruto() > 0) desbloqueie();
        else btnOkClick();
        return;
    }
    RegFormaPagamento f;
    if (c_.formaPagamentoDefinida > 0 && ReturnFormaPagamento_ByIndex(c_.formaPagamentoDefinida, f)) {
        foco_ = Campo::Forma1;
        l(1).textoForma = QString::number(f.leia<"CODIGOID">());
        FormaKeyEnter(1);
        if (fechada_) return;
        apliqueDescontoFormas();
        foco_ = Campo::Valor1;
        l(1).textoValor = ValorToTexto(total_);
        l(1).valorModificado = true;
        Enter();
        if (fechada_) return;
        for (Linha& ln : linhas_) ln.formaSomenteLeitura = true;
        if (c_.documentoQuitadoSemParar) {
            for (Linha& ln : linhas_) ln.valorSomenteLeitura = true;
            foco_ = Campo::btnOk;
            btnOkClick();
            return;
        }
    }
    desbloqueie();
}

void TelaPagamento::Timer_PagamentoViaVALETimer() {
    timerVale_ = false;
    if (fechada_ || !configPagamento().ObrigarValeClienteIdentificado) return;
    const ClientePagamento& cliente = c_.cliente;
    RegFormaPagamento f;
    if (!cliente.identificado || cliente.tipo != 0 || !ReturnFormaValeCliente(f)) return;
    formaValeCliente_ = f.chave();
    Linha& ln = l(1);
    ln.textoForma = f.leia<"DESCRICAO">().trimmed();
    ln.dica = ln.dados.descricaoFiscal = f.leia<"DESCRICAOFISCAL">().trimmed();
    ln.formaSomenteLeitura = true;
    ln.textoValor = ValorToTexto(subTotalTela() + descAcres_);
    ln.valorSomenteLeitura = true;
    ln.valorModificado = false;
    ln.dados.formaPg = f.chave();
    ln.dados.dataDeposito = ReturnDataAtual();
    ln.dados.dadosCheque.clear();
    ln.dados.dadosParceiro.clear();
    foco_ = Campo::btnOk;
    AtualizeTroco();
    quantidadeFormas_ = 1;
}
