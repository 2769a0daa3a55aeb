// The till and its fiscal printer work out an item's value alike before the first sale: the
// printer is told at the start to cut to the cent as the till does and asked what it does; one
// whose day already has sales keeps rounding until its Z, and the till then takes each item's
// value from the printer. Either way the payment closes on the printer's subtotal.
#include "fechamento_teste.h"

#include "coupon/programacao_ecf.h"
#include "printers/estado_impressora_fiscal.h"
#include "registry/caches_cadastros.h"
#include "sales/balanca_leitura.h"
#include "sales/frmbalanca_leitura.h"
#include "support/estado_ecf_simulado.h"

#include <QRegularExpression>

namespace {

class ArredondamentoTeste : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        // The kilogram product (39,90) is weighed, on a scale of the station.
        RegProduto kg;
        ASSERT_TRUE(ReturnProdutoMain_ByIndex(900, kg));
        kg.grave<"PRODUTOPESADOBALANCA">(true);
        ASSERT_EQ(SaveProdutoComIndices(kg), 0);
        ASSERT_TRUE(CarregueCachesCadastros());
        estacao.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n"
                                      "[Modulo Leitura das Bombas - Configuracoes]\r\nQEVO_Ativa=N\r\n"
                                      "[Balanca - Configuracoes]\r\nModelo=1\r\nPorta de comunicacao=1\r\n");
    }
    // 1,237 kg of the weighed product at 39,90: 49,3563, that is 49,35 cut to the cent and 49,36
    // rounded. The scale gives the weight (pesada) or, unstable, leaves it to the operator to type.
    void vendaPesada(bool pesada) {
        operador_.conduza(TfrmBalanca_Leitura::Nome, [pesada](QDialog& d) {
            LeituraBalancaTela& t = static_cast<TfrmBalanca_Leitura&>(d).logica();
            t.leitura = [pesada](int, int, Valor& peso) {
                peso = pesada ? TextoToValor3Dec(QStringLiteral("1,237")) : Valor();
                return pesada ? 1 : -34;
            };
            if (!t.Start()) t.Enter();
            return t.resultado();
        });
        digite(QString::number(CodigoBalanca));
        Enter();
        if (!pesada) {
            ASSERT_EQ(tela().foco(), CampoVenda::Qde);
            digite("1,237");
            Enter();
        }
        Enter();
        ASSERT_EQ(estadoECF().Itens.size(), 1);
        EXPECT_EQ(ValorToTexto3Dec(estadoECF().Itens[0].quantidade), "1,237");
    }
    ArredondamentoItensECF arredondamento() const { return estadoImpressoraFiscal().ArredondamentoItens; }
};

TEST_F(ArredondamentoTeste, AFreshPrinterThatRoundsIsToldToTruncateAtTheStartAndTheSaleCloses) {
    ASSERT_FALSE(estadoECF().Truncamento);
    ASSERT_TRUE(ProgrameImpressoraFiscalInicio());
    EXPECT_TRUE(estadoECF().Truncamento);
    EXPECT_EQ(arredondamento(), ArredondamentoItensECF::Truncamento);
    vendaPesada(false);
    const int32_t coo = cooAtual();
    EXPECT_EQ(estadoECF().Itens[0].total, v("49,35"));
    EXPECT_EQ(tela().SubTotal(), v("49,35"));
    F11({{"1", "50,00"}});
    confiraVendaGravada(coo, v("49,35"));
}

TEST_F(ArredondamentoTeste, APrinterThatRoundsWithSalesInItsDayIsFollowedItemByItem) {
    AjusteEstadoECFSimulado({{"VendaBruta", "120,0000"}});
    espereDialogo("ATENÇÃO", "A impressora fiscal está programada para ARREDONDAR o valor dos itens e só aceita ser "
                             "programada para TRUNCAR após a redução Z.\r\rAté lá, o valor de cada item registrado será "
                             "o calculado pela impressora.");
    ProgrameImpressoraFiscalInicio();
    EXPECT_FALSE(estadoECF().Truncamento);
    EXPECT_EQ(arredondamento(), ArredondamentoItensECF::Arredondamento);
    vendaPesada(false);
    const int32_t coo = cooAtual();
    EXPECT_EQ(estadoECF().Itens[0].total, v("49,36"));
    // The item's value is the printer's, in the grid, the document and the subtotal.
    EXPECT_EQ(tela().documento().itens().value(0).leia<"TOTAL">(), v("49,36"));
    EXPECT_EQ(tela().SubTotal(), v("49,36"));
    F11({{"1", "50,00"}});
    confiraVendaGravada(coo, v("49,36"));
}

// A weight the scale gives is worth what the printer charges for it: cut to the cent on a
// printer told to truncate.
TEST_F(ArredondamentoTeste, AWeightReadOnTheScaleIsChargedAsThePrinterCharges) {
    ASSERT_TRUE(ProgrameImpressoraFiscalInicio());
    vendaPesada(true);
    const int32_t coo = cooAtual();
    EXPECT_EQ(estadoECF().Itens[0].total, v("49,35"));
    EXPECT_EQ(tela().SubTotal(), v("49,35"));
    F11({{"1", "50,00"}});
    confiraVendaGravada(coo, v("49,35"));
}

// After the Z the printer takes truncation again, whatever it did before.
TEST_F(ArredondamentoTeste, AfterTheZThePrinterTruncatesAgain) {
    AjusteEstadoECFSimulado({{"VendaBruta", "120,0000"}});
    AcerteArredondamentoECF();
    ASSERT_EQ(arredondamento(), ArredondamentoItensECF::Arredondamento);
    AjusteEstadoECFSimulado({{"VendaBruta", "0,0000"}});
    EXPECT_TRUE(ProgrameImpressoraFiscalAposReducaoZ());
    EXPECT_TRUE(estadoECF().Truncamento);
    EXPECT_EQ(arredondamento(), ArredondamentoItensECF::Truncamento);
}

}  // namespace
