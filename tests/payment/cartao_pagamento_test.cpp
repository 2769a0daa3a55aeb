// Card lines of the payment screen through the card road: the card line runs last, the form
// follows the card, a refusal starts the lines again, and a payment that the printer does not
// take undoes the approved transaction.
#include "payment/pagamento_teste.h"

#include "common/estado.h"
#include "common/valores.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/falhas_ecf.h"

#include <gtest/gtest.h>

namespace {

class CartaoPagamentoTeste : public PagamentoTeste {
protected:
    void SetUp() override {
        frmMain().TEFDedicadaAtiva = true;
        instaleCaminhoCartao(&caminho_);
        abraVenda({{"OLEO 1L", "2", "7,50"}, {"FILTRO", "1", "15,00"}});  // 30,00
    }
    QStringList pagamentosImpressora() const {
        QStringList r;
        for (const QString& c : comandos())
            if (c.startsWith("EfetuaFormaPagamento")) r << c;
        return r;
    }
    CaminhoCartaoTeste caminho_;
};

TEST_F(CartaoPagamentoTeste, TheCardLineGoesLastAndItsTransactionIsMadeForItsLineAndTheCoupon) {
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        linha(t, 1, "6", "20");
        EXPECT_TRUE(t.TemLinhaTEF());
        linha(t, 2, "1", "10");
        t.btnOkClick();
    });
    ASSERT_EQ(r.resultado, 1);
    ASSERT_EQ(caminho_.pedidos.size(), 1);
    EXPECT_EQ(caminho_.pedidos[0].linha, 2);
    EXPECT_EQ(caminho_.pedidos[0].formaPagamento, FormaTeste::CartaoTEF);
    EXPECT_EQ(caminho_.pedidos[0].valor, TextoToValor("20,00"));
    EXPECT_EQ(caminho_.pedidos[0].documento, impressora().COO);
    EXPECT_EQ(caminho_.confirmacoes, 1);
    EXPECT_EQ(r.linhas[0].formaPg, FormaTeste::Dinheiro);
    EXPECT_EQ(r.linhas[1].formaPg, FormaTeste::CartaoTEF);
    ASSERT_EQ(r.transacoes.size(), 1);
    EXPECT_EQ(r.transacoes[0].nsu, "1001");
    EXPECT_TRUE(r.tefDedicadaUsada);
    EXPECT_EQ(r.documentoCartao, impressora().COO);
    EXPECT_TRUE(caminho_.desfeitas.isEmpty()) << "confirmed or undone by the closing, not here";
    EXPECT_EQ(pagamentosImpressora(),
              (QStringList{"EfetuaFormaPagamento DINHEIRO|10,00", "EfetuaFormaPagamento CARTAO TEF|20,00"}));
}

TEST_F(CartaoPagamentoTeste, TheFormOfTheLineFollowsTheCardTheCustomerPresented) {
    caminho_.dadosCartao = QStringLiteral("\u00FEcartao credito\u00FE\u00FEVISA\u00FE");
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        linha(t, 1, "6", "30");
        t.btnOkClick();
    });
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.linhas[0].formaPg, FormaTeste::CartaoCredito);
    EXPECT_EQ(r.linhas[0].dataDeposito, "14/04/2024");
    ASSERT_EQ(r.transacoes.size(), 1);
    EXPECT_EQ(r.transacoes[0].formaPagamento, FormaTeste::CartaoCredito);
    EXPECT_EQ(pagamentosImpressora(), QStringList{"EfetuaFormaPagamento CARTAO CREDITO|30,00"});
}

TEST_F(CartaoPagamentoTeste, ARefusedCardStartsTheLinesAgainWithNothingRegistered) {
    caminho_.aprovar = false;
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        linha(t, 1, "6", "30");
        t.btnOkClick();
        EXPECT_FALSE(t.fechada());
        EXPECT_EQ(t.FormaPg(1), -1);
        EXPECT_TRUE(t.btnOkHabilitado());
        t.FormKeyDown(Qt::Key_Escape);
    });
    EXPECT_EQ(r.resultado, -1);
    EXPECT_EQ(impressora().Documento, DocumentoECF::Cupom);
    EXPECT_TRUE(pagamentosImpressora().isEmpty());
}

TEST_F(CartaoPagamentoTeste, AnApprovedCardWhosePaymentThePrinterRefusesIsUndoneNeverConfirmed) {
    caminho_.aoRealizar = [] {
        ConfiguracaoFalhasECF f;
        f.erro = true;
        GraveFalhasECF(PastaECFSimulado(), f);
    };
    QStringList titulos;
    const auto anote = [&titulos](QDialog& d) {
        titulos << static_cast<TfrmMyTimerDialog&>(d).logica().titulo();
        return int(mrOk);
    };
    roteiro([](TelaPagamento& t) {
        linha(t, 1, "6", "30");
        t.btnOkClick();
    });
    for (int i = 0; i < 5; ++i) operador_.conduza(TfrmMyTimerDialog::NomeForma, anote);
    const ResultadoPagamento r = exiba();
    EXPECT_EQ(r.resultado, -1);
    EXPECT_EQ(caminho_.desfeitas, QStringList{"1001"});
    EXPECT_TRUE(r.transacoes.isEmpty());
    ASSERT_GE(titulos.size(), 2);
    EXPECT_EQ(titulos[titulos.size() - 2].toStdString(), "ATENÇÃO - VENDA NÃO REALIZADA!");
    EXPECT_EQ(titulos.last().toStdString(), "ATENÇÃO");
}

TEST_F(CartaoPagamentoTeste, ACardThatNeedsTheTillsTEFWithoutACardRoadIsNotTaken) {
    instaleCaminhoCartao(nullptr);
    roteiro([](TelaPagamento& t) {
        linha(t, 1, "6", "30");
        t.btnOkClick();
        EXPECT_FALSE(t.fechada());
        EXPECT_EQ(t.FormaPg(1), -1);
        t.FormKeyDown(Qt::Key_Escape);
    });
    espereDialogo("ATENÇÃO", "O módulo de transferência eletrônica de fundos (TEF) não está disponível neste PDV!");
    EXPECT_EQ(exiba().resultado, -1);
    EXPECT_TRUE(pagamentosImpressora().isEmpty());
}

}  // namespace
