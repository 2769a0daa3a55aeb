// The scale reading window and the weighed product it feeds: five readings at most, an error
// shown for each, and a weight handed back only from a reading that gave one.
#include "printers/balanca.h"
#include "sales/balanca_leitura.h"
#include "sales/frmbalanca_leitura.h"
#include "sales/venda_teste.h"

#include <deque>

namespace {

// A scale that plays the given results in order (the last one repeats).
struct BalancaRoteirizada {
    std::deque<std::pair<int, const char*>> respostas;
    QList<int> modelos;
    int operator()(int, int modelo, Valor& peso) {
        modelos << modelo;
        const auto r = respostas.front();
        if (respostas.size() > 1) respostas.pop_front();
        peso = TextoToValor3Dec(QString::fromLatin1(r.second));
        return r.first;
    }
};

TEST(LeituraBalancaTela, EachResultCodeShowsItsText) {
    struct Caso {
        int codigo, modelo;
        const char* peso;
        const char* texto;
    } casos[] = {
        {1, 1, "0", "PESO NEGATIVO\r0,000 kg"},
        {1, 4, "-0,120", "PESO NEGATIVO\r-0,120 kg"},
        {0, 1, "0", "ERRO DE COMUNICAÇÃO"},
        {-1, 1, "0", "ERRO DE EXECUÇÃO"},
        {-2, 1, "0", "ERRO DE PARAMETROS"},
        {-33, 1, "0", "PESO NEGATIVO"},
        {-33, 2, "0", "CONDIÇÃO DE ALÍVIO DE PRATO"},
        {-33, 5, "0", "CONDIÇÃO DE ALÍVIO DE PRATO"},
        {-34, 1, "0", "PESO INSTÁVEL"},
        {-35, 1, "0", "PESO EXCEDIDO"},
        {7, 1, "0", "ERRO NÃO IDENTIFICADO"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LeituraBalancaTela::TextoRetorno(c.codigo, c.modelo, TextoToValor3Dec(QString::fromLatin1(c.peso))),
                  QString::fromUtf8(c.texto))
            << c.codigo << " " << c.modelo;
    EXPECT_EQ(LeituraBalancaTela::CodigoModelo(3), 4);
    EXPECT_EQ(LeituraBalancaTela::CodigoModelo(4), 5);
    EXPECT_EQ(LeituraBalancaTela::CodigoModelo(2), 2);
}

TEST(LeituraBalancaTela, AWeightAfterErrorsClosesTheWindowWithIt) {
    LeituraBalancaTela t(2, 3);
    BalancaRoteirizada balanca{{{-34, "1,300"}, {0, "0"}, {1, "1,250"}}, {}};
    t.leitura = std::ref(balanca);
    EXPECT_EQ(t.lModelo(), "Bematech SA-110");
    EXPECT_EQ(t.lPorta(), "COM2");
    EXPECT_EQ(t.Msg(), "Aguarde...");
    EXPECT_TRUE(t.Start());
    EXPECT_TRUE(t.fechado());
    EXPECT_EQ(t.resultado(), 1);
    EXPECT_EQ(ValorToTexto3Dec(t.peso()), "1,250");
    EXPECT_EQ(t.lPeso(), "1,250 kg");
    EXPECT_EQ(t.titulo(), "   Peso retornado");
    EXPECT_EQ(balanca.modelos, (QList<int>{4, 4, 4}));
}

TEST(LeituraBalancaTela, FiveFailuresNeverGiveAWeightAndEnterLeaves) {
    // An unstable reading's figure, a zero and a negative "success" are all refused.
    for (auto falha : {std::pair<int, const char*>{-34, "1,250"}, {1, "0"}, {1, "-0,5"}, {-1, "9,999"}}) {
        LeituraBalancaTela t(1, 1);
        BalancaRoteirizada balanca{{falha}, {}};
        t.leitura = std::ref(balanca);
        EXPECT_FALSE(t.Start());
        EXPECT_EQ(balanca.modelos.size(), LeituraBalancaTela::Tentativas);
        EXPECT_FALSE(t.fechado()) << "the window stays with the last error";
        EXPECT_EQ(t.lHint(), "   Pressione ENTER ou clique AQUI para sair .");
        EXPECT_EQ(t.Msg(), LeituraBalancaTela::TextoRetorno(falha.first, 1, TextoToValor3Dec(falha.second)));
        t.Enter();
        EXPECT_TRUE(t.fechado());
        EXPECT_EQ(t.peso(), Valor());
    }
}

TEST(LeituraBalancaTela, EscHeldDuringTheSecondAttemptStopsAtOnce) {
    LeituraBalancaTela t(1, 1);
    BalancaRoteirizada balanca{{{-34, "0"}}, {}};
    t.leitura = std::ref(balanca);
    int vistas = 0;
    t.escPressionado = [&] { return ++vistas == 2; };
    EXPECT_FALSE(t.Start());
    EXPECT_TRUE(t.fechado());
    EXPECT_EQ(t.resultado(), -1);
    EXPECT_EQ(balanca.modelos.size(), 2);
    EXPECT_EQ(t.peso(), Valor());
}

class VendaBalanca : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        RegProduto kg;
        ASSERT_TRUE(ReturnProdutoMain_ByIndex(900, kg));
        kg.grave<"PRODUTOPESADOBALANCA">(true);
        ASSERT_EQ(SaveProdutoComIndices(kg), 0);
        ASSERT_TRUE(CarregueCachesCadastros());
        estacao.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n"
                                      "[Modulo Leitura das Bombas - Configuracoes]\r\nQEVO_Ativa=N\r\n"
                                      "[Balanca - Configuracoes]\r\nModelo=1\r\nPorta de comunicacao=1\r\n");
    }
    // The window reads this scale; the operator does nothing but wait (and Enter at the end).
    void leitura(BalancaRoteirizada balanca) {
        operador_.conduza(TfrmBalanca_Leitura::Nome, [balanca](QDialog& d) mutable {
            LeituraBalancaTela& t = static_cast<TfrmBalanca_Leitura&>(d).logica();
            t.leitura = balanca;
            if (!t.Start()) t.Enter();
            return t.resultado();
        });
    }
};

TEST_F(VendaBalanca, AWeighedProductTakesTheScalesWeightAndMatchesThePrinter) {
    abraTela();
    leitura({{{-34, "0,700"}, {1, "1,250"}}, {}});
    digite(QString::number(CodigoBalanca));
    Enter();
    EXPECT_EQ(tela().texto(CampoVenda::Qde), "1,250");
    Enter();
    ASSERT_EQ(estadoECF().Itens.size(), 1);
    EXPECT_EQ(ValorToTexto3Dec(estadoECF().Itens[0].quantidade), "1,250");
    // 1,250 kg at 39,90: the screen's subtotal is the printer's to the cent.
    EXPECT_EQ(tela().PDV_SubTotal(), ValorToTexto(estadoECF().Itens[0].liquido()));
    EXPECT_EQ(tela().PDV_SubTotal(), "49,88");
}

TEST_F(VendaBalanca, AnUnstableScaleLeavesTheQuantityToTypeAndBReadsAgain) {
    abraTela();
    leitura({{{-34, "0,700"}}, {}});
    digite(QString::number(CodigoBalanca));
    Enter();
    EXPECT_EQ(tela().foco(), CampoVenda::Qde);
    EXPECT_EQ(tela().texto(CampoVenda::Qde), "");
    EXPECT_TRUE(estadoECF().Itens.isEmpty());
    leitura({{{1, "0,500"}}, {}});
    digite("b");
    EXPECT_EQ(tela().texto(CampoVenda::Qde), "0,500");
    Enter();
    ASSERT_EQ(estadoECF().Itens.size(), 1);
    EXPECT_EQ(ValorToTexto3Dec(estadoECF().Itens[0].quantidade), "0,500");
}

TEST_F(VendaBalanca, WithoutAScaleConfiguredTheOperatorIsTold) {
    estacao.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n");
    Valor peso = Valor::deInteiro(3);
    espereMensagem("Nenhuma BALANÇA foi configurada para funcionamento com o sistema! Entre em contato com a Pemu "
                   "Sistemas para maiores informações.");
    EXPECT_FALSE(LeiaPeso(peso));
    EXPECT_EQ(peso, Valor());
}

}  // namespace
