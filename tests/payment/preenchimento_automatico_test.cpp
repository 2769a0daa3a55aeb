// The payment screen filling itself: the automatic closing in cash, the payments made on a
// handheld terminal, a pre-defined payment form and the forced customer voucher.
#include "payment/pagamento_teste.h"
#include "support/textos_teste.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "payment/config_pagamento.h"

#include <gtest/gtest.h>

namespace {

using teste::v;

class PreenchimentoAutomaticoTeste : public PagamentoTeste {
protected:
    void SetUp() override { abraVenda({{"OLEO 1L", "2", "7,50"}, {"FILTRO", "1", "15,00"}}); }
};

TEST_F(PreenchimentoAutomaticoTeste, ACouponTheScreenEmitsByItselfIsClosedInCashAtOnce) {
    contexto_.emissaoAutomatica = true;
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        ASSERT_TRUE(t.timerFechamentoAutomaticoDinheiro());
        EXPECT_FALSE(t.timerFormaPGPreDefinida());
        EXPECT_TRUE(t.FormKeyDown(Qt::Key_Escape)) << "keys are swallowed while the coupon is emitted";
        EXPECT_FALSE(t.fechada());
        t.Timer_FechamentoAutomaticoDinheiroTimer();
    });
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.linhas[0].formaPg, FormaTeste::Dinheiro);
    EXPECT_EQ(r.linhas[0].valor, v("30,00"));
    EXPECT_EQ(r.troco, Valor());
    EXPECT_EQ(impressora().Documento, DocumentoECF::Livre);
}

TEST_F(PreenchimentoAutomaticoTeste, AFuelingPaidOnAHandheldTerminalTakesOnlyThePaymentsMadeThere) {
    contexto_.documentoQuitadoPOS = true;
    contexto_.formaPagamentoDefinida = 99999999;
    contexto_.pagamentosPOS_Formas = {"3", "1"};
    contexto_.pagamentosPOS_Valores = {"20,00", "10,00"};
    contexto_.pagamentosPOS_NSU = {"\u00FE123456\u00FE", ""};
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        EXPECT_FALSE(t.timerFechamentoAutomaticoDinheiro()) << "the sale must not be recorded as cash";
        ASSERT_TRUE(t.timerFormaPGPreDefinida());
        EXPECT_TRUE(t.tecladoBloqueado());
        t.Timer_FormaPGPreDefinidaTimer();
    });
    ASSERT_EQ(r.resultado, 1) << "no change: confirmed at once";
    EXPECT_EQ(r.linhas[0].formaPg, FormaTeste::CartaoDebito);
    EXPECT_EQ(r.linhas[0].valor, v("20,00"));
    EXPECT_EQ(r.linhas[0].dadosCartao, "\u00FE123456\u00FE");
    EXPECT_EQ(r.linhas[1].formaPg, FormaTeste::Dinheiro);
    EXPECT_EQ(r.linhas[1].valor, v("10,00"));
    EXPECT_EQ(r.linhas[2].formaPg, -1);
}

TEST_F(PreenchimentoAutomaticoTeste, HandheldPaymentsWithChangeWaitForTheOperatorWithTheirLinesLocked) {
    contexto_.documentoQuitadoPOS = true;
    contexto_.formaPagamentoDefinida = 99999999;
    contexto_.pagamentosPOS_Formas = {"1"};
    contexto_.pagamentosPOS_Valores = {"35,00"};
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        t.Timer_FormaPGPreDefinidaTimer();
        EXPECT_FALSE(t.fechada());
        EXPECT_FALSE(t.tecladoBloqueado());
        EXPECT_EQ(t.Troco(), "5,00");
        EXPECT_TRUE(t.somenteLeitura(TelaPagamento::Campo::Forma1));
        EXPECT_TRUE(t.somenteLeitura(TelaPagamento::Campo::Valor2));
        t.digite(TelaPagamento::Campo::Valor1, "99");
        EXPECT_EQ(t.texto(TelaPagamento::Campo::Valor1), "35,00");
        t.btnOkClick();
    });
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.troco, v("5,00"));
}

TEST_F(PreenchimentoAutomaticoTeste, APreDefinedFormFillsTheFirstLineAndTheOperatorConfirms) {
    contexto_.formaPagamentoDefinida = FormaTeste::CartaoCredito;
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        t.Timer_FormaPGPreDefinidaTimer();
        EXPECT_FALSE(t.fechada());
        EXPECT_EQ(t.texto(TelaPagamento::Campo::Forma1), "CARTAO CREDITO");
        EXPECT_EQ(t.texto(TelaPagamento::Campo::Valor1), "30,00");
        EXPECT_TRUE(t.somenteLeitura(TelaPagamento::Campo::Forma1));
        EXPECT_FALSE(t.somenteLeitura(TelaPagamento::Campo::Valor1));
        t.btnOkClick();
    });
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.linhas[0].formaPg, FormaTeste::CartaoCredito);

    // Paid by the toll-tag service: confirmed without the operator.
    PagamentoTeste::abraVenda({{"GASOLINA", "10", "5,00"}});
    contexto_.formaPagamentoDefinida = FormaTeste::CartaoCredito;
    contexto_.documentoQuitadoSemParar = true;
    const ResultadoPagamento semParar = pague([](TelaPagamento& t) { t.Timer_FormaPGPreDefinidaTimer(); });
    EXPECT_EQ(semParar.resultado, 1);
    EXPECT_EQ(semParar.linhas[0].valor, v("50,00"));
}

// A pre-defined form confirmed by itself whose confirmation stops without closing the screen (here
// the printer refuses the forms' discounts) hands the screen to the operator with the input free.
TEST_F(PreenchimentoAutomaticoTeste, AConfirmationThatStopsGivesTheInputBack) {
    contexto_.formaPagamentoDefinida = FormaTeste::CartaoCredito;
    contexto_.documentoQuitadoSemParar = true;
    contexto_.servicos.registreDescontoFormasECF = [] { return false; };
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        EXPECT_TRUE(TecladoMouseBloqueados());
        t.Timer_FormaPGPreDefinidaTimer();
        EXPECT_FALSE(t.fechada());
        EXPECT_FALSE(t.tecladoBloqueado());
        EXPECT_FALSE(TecladoMouseBloqueados());
        t.btnCancelClick();
    });
    EXPECT_EQ(r.resultado, -1);
    EXPECT_FALSE(TecladoMouseBloqueados());
}

TEST_F(PreenchimentoAutomaticoTeste, AnIdentifiedAccountHolderIsClosedWithTheCustomerVoucher) {
    configPagamento().ObrigarValeClienteIdentificado = true;
    contexto_.cliente.identificado = true;
    contexto_.cliente.tipo = 0;
    contexto_.cliente.codigoPemu = 77;
    contexto_.cliente.limiteCredito = v("100,00");
    bool vendaVale = false;
    contexto_.servicos.rodapeCupom = [&vendaVale](bool vale, Valor, const QStringList&) {
        vendaVale = vale;
        return QStringLiteral("VENDA A PRAZO");
    };
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        ASSERT_TRUE(t.timerPagamentoViaVALE());
        t.Timer_PagamentoViaVALETimer();
        EXPECT_EQ(t.texto(TelaPagamento::Campo::Forma1), "VALE CLIENTE");
        EXPECT_TRUE(t.somenteLeitura(TelaPagamento::Campo::Valor1));
        EXPECT_FALSE(t.linhaVisivel(2));
        EXPECT_EQ(t.Pago(), "30,00");
        EXPECT_EQ(t.Troco(), "0,00");
        t.btnOkClick();
    });
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.linhas[0].formaPg, FormaTeste::ValeCliente);
    EXPECT_EQ(r.linhas[0].dataDeposito, "15/03/2024");
    EXPECT_TRUE(vendaVale);
    EXPECT_TRUE(impresso().contains("VENDA A PRAZO"));
}

// The forced voucher line of this customer, confirmed: the one refusal it gets, and the screen
// stays until the operator cancels it.
TEST_F(PreenchimentoAutomaticoTeste, TheForcedVoucherIsRefusedAtConfirmationByTheVoucherRules) {
    struct Caso {
        Valor limite, saldo;
        bool bloqueado;
        const char* recusa;
    };
    const Caso casos[] = {
        {v("50,00"), v("-25,00"), false,
         "ATENÇÃO\r\rLimite de crédito disponível insuficiente para registro desta venda!\r\rLimite disponível: "
         "R$ 25,00."},
        // Typing the form refuses a blocked customer; the line filled by itself must be refused too.
        {v("100,00"), Valor(), true, "CLIENTE BLOQUEADO! Venda à prazo NÃO permitida!"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.recusa);
        const qsizetype antes = operador_.pedidos().size();
        configPagamento().ObrigarValeClienteIdentificado = true;
        contexto_.cliente.identificado = true;
        contexto_.cliente.bloqueado = caso.bloqueado;
        contexto_.cliente.limiteCredito = caso.limite;
        contexto_.cliente.saldo = caso.saldo;
        roteiro([](TelaPagamento& t) {
            t.Timer_PagamentoViaVALETimer();
            EXPECT_EQ(t.texto(TelaPagamento::Campo::Forma1), "VALE CLIENTE");
            t.btnOkClick();
            EXPECT_FALSE(t.fechada());
            t.btnCancelClick();
        });
        operador_.responda(mrOk);
        EXPECT_EQ(exiba().resultado, -1);
        ASSERT_EQ(operador_.pedidos().size(), antes + 1);
        EXPECT_EQ(operador_.pedidos().last().texto.toStdString(), caso.recusa);
    }
}

}  // namespace

namespace {

// An account holder whose items took special prices closes with the customer voucher, unless the
// sale itself lifted that (its own copy of the setting).
TEST_F(PreenchimentoAutomaticoTeste, TheSalesOwnCopyOfTheCreditNoteRuleDecides) {
    const bool antes = configPagamento().PrecoEspecialCorrentistaSoAPrazo;
    configPagamento().PrecoEspecialCorrentistaSoAPrazo = true;
    contexto_.cliente.identificado = true;
    contexto_.cliente.tipo = 0;
    contexto_.cliente.comPrecosEspeciais = true;
    contexto_.cliente.limiteCredito = v("1000,00");
    for (const bool obrigatoria : {true, false}) {
        contexto_.notaPrazoObrigatoria = obrigatoria;
        const ResultadoPagamento r = pague([obrigatoria](TelaPagamento& t) {
            EXPECT_EQ(t.texto(TelaPagamento::Campo::Forma1), obrigatoria ? "VALE CLIENTE" : "") << obrigatoria;
            t.btnCancelClick();
        });
        EXPECT_NE(r.resultado, 1);
    }
    configPagamento().PrecoEspecialCorrentistaSoAPrazo = antes;
}

}  // namespace
