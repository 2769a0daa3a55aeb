// A person sells on the demo station set to the Sweda IF ST-100 (model 23) while its simulated
// library answers the subtotal with the buffer another command left: the payment is not registered,
// the operator is told, nothing is stored; once the library answers again the same sale closes
// with its own total.
#include "e2e/caixa_e2e.h"

#include "printers/simulador/falhas_ecf.h"

namespace {

TEST_F(CenarioE2E, ASubtotalLeftFromAnotherCallIsNoPayment) {
    caixa_->definaVendaNoJornal(QStringLiteral("ECF_VendeItem "));
    ASSERT_TRUE(caixa_->inicie({"/ECF:23"}));
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    ASSERT_TRUE(caixa_->registreItem(ProdutosDemo::Refrigerante350));
    // The till follows this model's subtotal after each item: the noise starts once it has, so the
    // buffer the payment's reading finds is the other command's, never a subtotal read just before.
    ASSERT_TRUE(caixa_->aguardeNoJornal("CMD ECF_SubTotal"));
    ConfiguracaoFalhasECF outro;
    outro.ruido = QStringLiteral("OUTRO");
    ASSERT_TRUE(GraveFalhasECF(caixa_->arquivo("DATA/ECF_SIMULADO"), outro));
    const int caixasAntes = int(caixa_->caixasMostradas().size());
    ASSERT_TRUE(caixa_->pague("1", "5,00"));
    ASSERT_TRUE(AguardeCondicao([&] { return caixa_->caixasMostradas().size() > caixasAntes; }, LimiteEventoE2E))
        << caixa_->caixasMostradas().join('\n').toStdString();
    EXPECT_EQ(caixa_->conteNoJornal("CMD ECF_EfetuaFormaPagamento"), 0);
    EXPECT_EQ(caixa_->fechamentosConcluidos(), 0);
    // The box read and closed, the payment screen left; the library answers again.
    tela_.tecle("Return");
    ASSERT_TRUE(GraveFalhasECF(caixa_->arquivo("DATA/ECF_SIMULADO"), {}));
    tela_.tecle("Escape");
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));
    ASSERT_TRUE(caixa_->pague("1", "5,00"));
    ASSERT_TRUE(caixa_->aguardeNoJornal("TROCO R$"));
    EXPECT_EQ(caixa_->conteNoJornal("TROCO R$                                    1,50"), 1);
    ASSERT_TRUE(caixa_->aguardeFechamentos(1));
    ASSERT_EQ(caixa_->termine(), 0);
    const auto cupons = caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT INDEXFIELD, TOTAL, CANCELADO FROM CUPOM_MAIN");
    ASSERT_EQ(cupons.size(), 1);
    EXPECT_EQ(cupons[0][1], "3,5");
    EXPECT_EQ(cupons[0][2], "F");
}

}  // namespace
