// The discount at closing: spread over the items without a discount, registered on the printer
// item by item and in the open document; the sale goes back to the screen and is paid again
// with the printer's subtotal agreeing with it.
#include "payment/pagamento_teste.h"
#include "support/textos_teste.h"

#include "common/estado.h"
#include "common/valores.h"
#include "payment/desconto_fechamento.h"

#include <gtest/gtest.h>

namespace {

using teste::v;

class DescontoFechamentoTeste : public PagamentoTeste {
protected:
    void SetUp() override { abraVenda({{"ITEM A", "1", "10,00"}, {"ITEM B", "2", "5,00"}, {"ITEM C", "1", "10,00"}}); }
};

TEST_F(DescontoFechamentoTeste, ADiscountIsSpreadCentByCentAndTheSaleIsPaidAgainAtItsNewSubtotal) {
    roteiro([](TelaPagamento& t) {
        EXPECT_EQ(t.TotalItensSemDesconto(), v("30,00"));
        EXPECT_TRUE(t.FormKeyDown(Qt::Key_Minus));
    });
    operador_.responda(mrOk, "1,00");
    const ResultadoPagamento r = exiba();
    EXPECT_EQ(r.resultado, -1);
    EXPECT_TRUE(r.descontoRateado);
    const QVector<RegCupomProduto> itens = buffer_.itens();
    ASSERT_EQ(itens.size(), 3);
    const char* totais[] = {"9,66", "9,67", "9,67"};
    const char* descontos[] = {"-0,34", "-0,33", "-0,33"};
    // Each item keeps the price it was sold at.
    const char* precos[] = {"10,00", "5,00", "10,00"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(itens[i].leia<"TOTAL">(), v(totais[i])) << i;
        EXPECT_EQ(itens[i].leia<"DESCACRES_ITEM">(), v(descontos[i])) << i;
        EXPECT_EQ(itens[i].leia<"PRECO_VENDA">(), TextoToValor3Dec(precos[i])) << i;
    }
    QStringList descontosImpressora;
    for (const QString& c : comandos())
        if (c.startsWith("AcrescimoDescontoItemMFD")) descontosImpressora << c;
    EXPECT_EQ(descontosImpressora, (QStringList{"AcrescimoDescontoItemMFD 1|D|$|0,34", "AcrescimoDescontoItemMFD 2|D|$|0,33",
                                                 "AcrescimoDescontoItemMFD 3|D|$|0,33"}));
    EXPECT_EQ(contexto_.subTotal, v("29,00"));

    // The closing shows the screen again for the new subtotal; nothing is left without a
    // discount, and the printer's subtotal agrees with the sale's.
    tela_.subTotal = v("29,00");
    contexto_ = ContextoDaTela(tela_, buffer_);
    roteiro([](TelaPagamento& t) {
        EXPECT_EQ(t.Total(), "29,00");
        t.FormKeyDown(Qt::Key_Minus);
        EXPECT_FALSE(t.fechada());
        linha(t, 1, "1", "29");
        t.btnOkClick();
    });
    operador_.responda(mrOk);
    const ResultadoPagamento pago = exiba();
    EXPECT_EQ(pago.resultado, 1);
    EXPECT_EQ(operador_.pedidos().last().texto.toStdString(),
              "ATENÇÃO\r\rDesconto já foi aplicado em TODOS os ítens desta venda!");
    EXPECT_EQ(impressora().TotalUltimoCupom, v("29,00"));
}

TEST_F(DescontoFechamentoTeste, TheLimitedDiscountIsCheckedAsTheDialogChecksIt) {
    struct Caso {
        const char* desconto;
        const char* subTotal;
        const char* margem;
        const char* semDesconto;
        const char* recusa;
    };
    const Caso casos[] = {
        {"5,00", "100,00", "5", "100,00", ""},
        {"5,01", "100,00", "5", "100,00",
         "ATENÇÃO\rValor do desconto concedido ultrapassa a margem \rmáxima permitida de 5% (R$5,00)."},
        {"4,00", "100,00", "5", "3,00",
         "ATENÇÃO\rO valor total de ítens que ainda NÃO receberam desconto nesta venda é de R$ 3,00. Portanto, o "
         "desconto máximo de 5% só poderá ser aplicado neste montante."},
        {"-1,00", "100,00", "5", "100,00", "Não é possível dar um desconto com valor negativo!"},
        {"100,00", "100,00", "99,99", "100,00",
         "Não é possível dar um desconto com valor superior ou igual ao total da venda!"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RecusaDescontoLimitado(v(c.desconto), v(c.subTotal), v(c.margem), v(c.semDesconto)).toStdString(),
                  c.recusa)
            << c.desconto;
    EXPECT_EQ(LeiaDescontoDigitado("10%", v("200,00")), v("20,00"));
    EXPECT_EQ(LeiaDescontoDigitado("100%", v("200,00")), Valor());
    EXPECT_EQ(LeiaDescontoDigitado("2,50", v("200,00")), v("2,50"));
}

TEST_F(DescontoFechamentoTeste, AnAmountTheDialogRefusesIsAskedAgainAndNothingIsSpread) {
    roteiro([](TelaPagamento& t) {
        t.FormKeyDown(Qt::Key_Minus);
        EXPECT_FALSE(t.fechada()) << "given up: the payment screen stays";
        t.btnCancelClick();
    });
    operador_.responda(mrOk, "30,00");
    operador_.responda(mrOk);
    operador_.responda(mrCancel);
    EXPECT_EQ(exiba().resultado, -1);
    for (const RegCupomProduto& item : buffer_.itens()) EXPECT_TRUE(item.leia<"DESCACRES_ITEM">().zero());
    EXPECT_EQ(operador_.pedidos()[1].texto.toStdString(),
              "Não é possível dar um desconto com valor superior ou igual ao total da venda!");
}

// A sale the promotions partner already discounted takes no discount at closing on top.
TEST_F(DescontoFechamentoTeste, APromotedSaleTakesNoFurtherDiscount) {
    frmMain().IntegracaoScannTechAtiva = true;
    frmMain().DescontoPromocionalScannTech = v("1,00");
    roteiro([](TelaPagamento& t) {
        t.FormKeyDown(Qt::Key_Minus);
        EXPECT_FALSE(t.fechada());
        t.btnCancelClick();
    });
    operador_.responda(mrOk);
    EXPECT_EQ(exiba().resultado, -1);
    frmMain().IntegracaoScannTechAtiva = false;
    frmMain().DescontoPromocionalScannTech = Valor();
    for (const RegCupomProduto& item : buffer_.itens()) EXPECT_TRUE(item.leia<"DESCACRES_ITEM">().zero());
    EXPECT_EQ(operador_.pedidos().value(0).texto.toStdString(),
              "ATENÇÃO\r\rEsta venda já recebeu desconto promocional e não poderá receber um novo desconto!");
}

class DescontoQuaseTotalTeste : public PagamentoTeste {
protected:
    void SetUp() override { abraVenda({{"ITEM A", "1", "10,00"}, {"ITEM B", "1", "10,00"}, {"ITEM C", "1", "10,00"}}); }
};

// Each item keeps a cent: a discount the items cannot take whole is refused before anything is
// registered, and the payment screen stays; the largest one they can take is given whole.
TEST_F(DescontoQuaseTotalTeste, ADiscountTheItemsCannotTakeWholeIsRefusedNotGivenShort) {
    roteiro([](TelaPagamento& t) {
        EXPECT_FALSE(t.RateieDescontoFechamento(v("29,99")));
        EXPECT_FALSE(t.fechada());
        EXPECT_TRUE(t.RateieDescontoFechamento(v("29,97")));
    });
    operador_.responda(mrOk);
    const ResultadoPagamento r = exiba();
    EXPECT_EQ(r.resultado, -1);
    EXPECT_EQ(operador_.pedidos().value(0).texto.toStdString(),
              "ATENÇÃO\r\rO desconto de R$ 29,99 não pode ser rateado entre os ítens desta venda, pois cada ítem deve "
              "manter ao menos R$ 0,01. O desconto máximo possível é de R$ 29,97. Desconto NÃO concedido!");
    QStringList descontosImpressora;
    for (const QString& c : comandos())
        if (c.startsWith("AcrescimoDescontoItemMFD")) descontosImpressora << c;
    EXPECT_EQ(descontosImpressora, (QStringList{"AcrescimoDescontoItemMFD 1|D|$|9,99", "AcrescimoDescontoItemMFD 2|D|$|9,99",
                                                 "AcrescimoDescontoItemMFD 3|D|$|9,99"}));
    for (const RegCupomProduto& item : buffer_.itens()) EXPECT_EQ(item.leia<"TOTAL">(), v("0,01"));
    EXPECT_EQ(contexto_.subTotal, v("0,03"));
}

}  // namespace
