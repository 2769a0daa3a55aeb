// The cash-in-hand and final-change confirmations of the shift closing.
#include "common/valores.h"
#include "support/textos_teste.h"
#include "payment/confirmacoes_fechamento.h"
#include "payment/frmconfirmacoes_fechamento.h"
#include "support/operador_roteirizado.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using teste::v;

using Tipo = ConfirmacaoValorFechamento::Tipo;


TEST(ConfirmacoesFechamento, AnEmptyOrZeroAmountInHandProposesTheExpectedOne) {
    for (const char* digitado : {"", "0", "abc"}) {
        ConfirmacaoValorFechamento c(Tipo::ValorEmMaos, v("1234,56"));
        EXPECT_EQ(c.Total(), "        1.234,56");
        c.ValorEnter();
        c.digite(QString::fromLatin1(digitado));
        c.ValorExit();
        EXPECT_EQ(c.valor(), c.Total()) << digitado;
    }
}

TEST(ConfirmacoesFechamento, TheAmountInHandIsHandedOnlyAfterYes) {
    OperadorRoteirizado operador;
    operador.responda(mrNo).responda(mrYes);
    ConfirmacaoValorFechamento c(Tipo::ValorEmMaos, v("1234,56"));
    c.ValorEnter();
    c.digite("1200,5");
    c.Ok();
    EXPECT_FALSE(c.fechado());
    EXPECT_TRUE(c.valorSelecionado()) << "No: the amount is selected for correction";
    EXPECT_EQ(c.confirmado(), Valor());
    c.Ok();
    ASSERT_TRUE(c.fechado());
    EXPECT_EQ(c.resultado(), 1);
    EXPECT_EQ(c.confirmado(), v("1200,50"));
    ASSERT_EQ(operador.pedidos().size(), 2);
    EXPECT_EQ(operador.pedidos()[0].texto.toStdString(),
              "ATENÇÃO:\rValor Correto a Receber : R$ 1.234,56.\rValor em Mãos : R$ 1.200,50.\r\rO Valor em Mãos "
              "Está Correto?");
}

TEST(ConfirmacoesFechamento, ANegativeAmountIsRefusedWithoutTheQuestionInBothDialogs) {
    OperadorRoteirizado operador;
    operador.responda(mrOk).responda(mrOk);
    ConfirmacaoValorFechamento maos(Tipo::ValorEmMaos, v("10,00"));
    maos.digite("-1");
    maos.Ok();
    ConfirmacaoValorFechamento troco(Tipo::TrocoFinal);
    troco.digite("-0,01");
    troco.Enter();
    EXPECT_FALSE(maos.fechado());
    EXPECT_FALSE(troco.fechado());
    ASSERT_EQ(operador.pedidos().size(), 2);
    EXPECT_EQ(operador.pedidos()[0].texto.toStdString(), "Valor a Ser Entregue Não Pode Ser Inferior a R$ 0,00!");
    EXPECT_EQ(operador.pedidos()[1].texto.toStdString(), "Valor do \"Troco Final\" Não Pode Ser Inferior a R$ 0,00!");
}

TEST(ConfirmacoesFechamento, AZeroFinalChangeIsAcceptedAfterConfirmationAndEscCancels) {
    OperadorRoteirizado operador;
    operador.conduza(TfrmConfirmacaoValorFechamento::NomeTrocoFinal, [](QDialog& d) {
        auto& c = static_cast<TfrmConfirmacaoValorFechamento&>(d).logica();
        c.digite("0");
        c.Enter();
        return c.resultado();
    });
    operador.responda(mrYes);
    Valor troco = v("9,99");
    EXPECT_EQ(ConfirmeTrocoFinal(troco), 1);
    EXPECT_EQ(troco, Valor());
    EXPECT_EQ(operador.pedidos()[0].texto.toStdString(),
              "ATENÇÃO:\rValor do \"Troco Final\" : R$ 0,00.\r\rO Valor Está Correto?");

    operador.conduza(TfrmConfirmacaoValorFechamento::NomeValorEmMaos, [](QDialog& d) {
        static_cast<TfrmConfirmacaoValorFechamento&>(d).logica().Cancelar();
        return -1;
    });
    Valor maos = v("5,00");
    EXPECT_EQ(ConfirmeValorEmMaos(v("100,00"), maos), -1);
    EXPECT_EQ(maos, Valor()) << "the closing's amount stays 0";
}

// By keys alone: the amount, Enter, Enter again presses "Ok", and the confirmation takes it.
TEST(ConfirmacoesFechamento, TheAmountInHandIsConfirmedWithEnterTwice) {
    OperadorRoteirizado operador;
    operador.conduza(TfrmConfirmacaoValorFechamento::NomeValorEmMaos, [](QDialog& d) {
        auto& janela = static_cast<TfrmConfirmacaoValorFechamento&>(d);
        janela.show();
        QApplication::setActiveWindow(&janela);
        QLineEdit* valor = nullptr;
        for (QLineEdit* e : janela.findChildren<QLineEdit*>())
            if (!e->isReadOnly()) valor = e;
        if (!valor) return -9;
        valor->setFocus();
        QTest::keyClicks(valor, "100,00");
        QTest::keyClick(valor, Qt::Key_Return);
        QWidget* foco = QApplication::focusWidget();
        EXPECT_NE(foco, valor) << "Enter leaves the amount";
        if (foco) QTest::keyClick(foco, Qt::Key_Return);
        return janela.logica().resultado();
    });
    operador.responda(mrYes);
    Valor maos;
    EXPECT_EQ(ConfirmeValorEmMaos(v("100,00"), maos), 1);
    EXPECT_EQ(maos, v("100,00"));
}

}  // namespace
