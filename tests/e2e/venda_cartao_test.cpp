// A debit paid through the dedicated TEF's simulated acquirer, chosen on its menu by the keyboard.
#include "e2e/caixa_e2e.h"

#include <QFile>

namespace {

TEST_F(CenarioE2E, ADebitIsPaidThroughTheDedicatedTEF) {
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    ASSERT_TRUE(caixa_->registreItem(ProdutosDemo::Refrigerante600));
    // TEF DEBITO, the amount proposed; the acquirer's menu offers credit and debit.
    ASSERT_TRUE(caixa_->pague("6", QString()));
    ASSERT_FALSE(tela_.aguardeJanela(Janelas::MenuTEF).isEmpty());
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::MenuTEF));
    tela_.tecle({"Down", "Return"});
    ASSERT_TRUE(caixa_->aguardeNoJornal("COMPROVANTE CREDITO OU DEBITO"));
    EXPECT_TRUE(tela_.aguardeFechar(Janelas::Pagamento));
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));
    EXPECT_EQ(caixa_->conteNoJornal("EfetuaFormaPagamento TEF DEBITO|5,00"), 1);
    ASSERT_TRUE(caixa_->aguardeFechamentos(1));
    ASSERT_EQ(caixa_->termine(), 0);

    // The acquirer approved and confirmed one debit of 5,00 (NSU|...|amount|kind|state|terminal).
    QFile transacoes(caixa_->arquivo("DATA/SITEF_SIMULADO/TRANSACOES.TXT"));
    ASSERT_TRUE(transacoes.open(QIODevice::ReadOnly));
    const QList<QByteArray> t = transacoes.readAll().trimmed().split('\n');
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("|5,00|DEBITO|CONFIRMADA|")) << t[0].constData();
    const QByteArray nsu = t[0].split('|').value(0);
    const auto cupons = caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT INDEXFIELD, TOTAL FROM CUPOM_MAIN");
    ASSERT_EQ(cupons.size(), 1);
    EXPECT_EQ(cupons[0][1], "5");
    const auto pagamentos = caixa_->consulte(
        "PEMUPDV_SERVER.FDB", "SELECT FORMAPG_CODPEMU, VALOR, SITEF_NSU, SITEF_AUTORIZACAO FROM CUPOM_PGTO "
                       "WHERE INDEXFIELD_CUPOM_MAIN = " + cupons[0][0]);
    ASSERT_EQ(pagamentos.size(), 1);
    EXPECT_EQ(pagamentos[0][1], "5");
    // The card's NSU and authorisation are kept with the payment.
    EXPECT_EQ(pagamentos[0][2], QString::fromLatin1(nsu));
    EXPECT_FALSE(pagamentos[0][3].isEmpty());
}

}  // namespace
