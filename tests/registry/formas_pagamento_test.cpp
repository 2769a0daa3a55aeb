#include "cadastros_teste.h"
#include "registry/escolhas.h"
#include "registry/formas/formas_pagamento.h"

#include <QFile>

namespace {

RegFormaPagamento forma(int32_t chave, int32_t codigoPemu, int tipo, const char* descricao, bool excluida = false,
                        int comunicacao = 0) {
    RegFormaPagamento f;
    f.grave<"INDEXFIELD">(chave);
    f.grave<"DELETED">(excluida);
    f.grave<"CODIGOPEMU">(codigoPemu);
    f.grave<"CODIGOID">(chave * 11);
    f.grave<"DESCRICAO">(texto(descricao));
    f.grave<"TIPO">(tipo);
    f.grave<"COMUNICACAO">(comunicacao);
    return f;
}

class FormasPagamento : public CadastrosTeste {
protected:
    void SetUp() override {
        escreva<LayoutFormaPagamento>("FORMASPG.DAT", {
            forma(1, 1, 1, "DINHEIRO", true),
            forma(2, 2, 1, "CAIXA"),
            forma(3, 3, 1, "DINHEIRO "),
            forma(4, 4, 2, "CHEQUE", false, 1),
            forma(5, 1000, 7, "VALE CLIENTE LOJA", false, 2),
            forma(6, 1001, 7, "FRETE ANTIGO", true),
            forma(7, 1001, 7, "VALE FRETE"),
            forma(8, 1003, 7, "INTERNA"),
            forma(9, 9, 4, "ESSOCARD FROTA", false, 1),
            forma(10, 999, 7, "VENDA A PRAZO"),
        });
    }
};

TEST_F(FormasPagamento, LookupsOfLiveForms) {
    RegFormaPagamento f;
    ASSERT_TRUE(ReturnFormaPagamento_ByIndex(6, f));
    EXPECT_TRUE(f.leia<"DELETED">());
    RegFormaPagamento intacta = forma(42, 42, 1, "X");
    EXPECT_FALSE(ReturnFormaPagamento_ByIndex(11, intacta));
    EXPECT_EQ(intacta.chave(), 42) << "an absent key leaves the record as it was";
    EXPECT_FALSE(ReturnFormaPagamento_ByCodigo(11, f)) << "the form of code 11 is deleted";
    ASSERT_TRUE(ReturnFormaPagamento_ByCodigo(44, f));
    EXPECT_EQ(f.chave(), 4);
    ASSERT_TRUE(ReturnFormaPagamento_ByCodigoPemu(1001, f));
    EXPECT_EQ(f.chave(), 7);
    EXPECT_EQ(ReturnDescricaoFormaPagamento(4), "CHEQUE");
    EXPECT_EQ(ReturnDescricaoFormaPagamento(12), "");
    EXPECT_EQ(ReturnDescricaoValeCliente(), "VALE CLIENTE LOJA");
    EXPECT_EQ(ReturnIndexFormaCodigo999(), 10);
    QString descricao;
    EXPECT_EQ(ReturnFormaValeFrete(descricao), 7);
    EXPECT_EQ(descricao, "VALE FRETE");
    EXPECT_EQ(ReturnFormaEssoCard(descricao), 9);
    EXPECT_EQ(ListeComunicacoesFormasPagamento(), QStringList({"0", "1", "2"}));
    EXPECT_TRUE(ExisteFormaPagamento());
    for (int tipo = 0; tipo <= 9; ++tipo)
        EXPECT_EQ(FormaPagamentoCartao(tipo), tipo == 4 || tipo == 5 || tipo == 6 || tipo == 8) << tipo;
}

// The file written by another tool in another case is read all the same, by key and by a walk;
// gone, no form is found and nothing else is read in its place.
TEST_F(FormasPagamento, TheFileIsReadInAnyCaseAndNothingWhenGone) {
    ASSERT_TRUE(QFile::rename(dados("FORMASPG.DAT"), dados("formaspg.dat")));
    RegFormaPagamento f;
    ASSERT_TRUE(ReturnFormaPagamento_ByIndex(4, f));
    EXPECT_EQ(f.leia<"DESCRICAO">().trimmed(), "CHEQUE");
    ASSERT_TRUE(ReturnFormaPagamento_ByCodigoPemu(1001, f));
    EXPECT_EQ(f.chave(), 7);
    ASSERT_TRUE(QFile::remove(dados("formaspg.dat")));
    EXPECT_FALSE(ReturnFormaPagamento_ByIndex(4, f));
    EXPECT_FALSE(ReturnFormaPagamento_ByCodigoPemu(1001, f));
    EXPECT_FALSE(ExisteFormaPagamento());
}

TEST_F(FormasPagamento, CashFormPrefersTheOneNamedDinheiro) {
    QString descricao;
    EXPECT_EQ(ReturnFormaDinheiro(descricao), 3) << "its description, trimmed, is DINHEIRO; the deleted one is passed over";
    EXPECT_EQ(ReturnIndexFormaDinheiro(), 33);
    EXPECT_EQ(ReturnFormaDinheiroAlt(), 3);
    escreva<LayoutFormaPagamento>("FORMASPG.DAT", {forma(1, 1, 1, "DINHEIRO", true), forma(2, 2, 1, "CAIXA")});
    EXPECT_EQ(ReturnFormaDinheiro(descricao), 2);
    EXPECT_EQ(descricao, "CAIXA");
    escreva<LayoutFormaPagamento>("FORMASPG.DAT", {forma(4, 4, 2, "CHEQUE")});
    EXPECT_EQ(ReturnFormaDinheiro(descricao), -1);
    EXPECT_EQ(ReturnIndexFormaDinheiro(), -1);
    EXPECT_EQ(ReturnDescricaoValeCliente(), "VALE CLIENTE");
    QFile::remove(dados("FORMASPG.DAT"));
    EXPECT_EQ(ReturnIndexFormaDinheiro(), -1);
    EXPECT_FALSE(ExisteFormaPagamento());
}

TEST_F(FormasPagamento, ACutFileShowsTheReadError) {
    escreva<LayoutFormaPagamento>("FORMASPG.DAT", {forma(2, 2, 1, "CAIXA"), forma(4, 4, 2, "CHEQUE")});
    corte("FORMASPG.DAT", 10);
    operador.responda(mrOk);
    EXPECT_EQ(ReturnIndexFormaDinheiro(), -1);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto,
              texto("Erro de leitura em disco no arquivo \"FORMASPG.DAT\"! Tecle ENTER para continuar."));
}

TEST_F(FormasPagamento, PickListOffersTheVouchersOnlyWhenAsked) {
    operador.responda(2);
    EXPECT_EQ(EscolhaFormaPagamento(texto("che"), false, false, 0), 4);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].tipo, TipoPedido::Escolha);
    EXPECT_EQ(operador.pedidos()[0].botoes,
              QStringList({"CAIXA", "DINHEIRO", "CHEQUE", "ESSOCARD FROTA", "VENDA A PRAZO"}));
    EXPECT_EQ(operador.pedidos()[0].padrao, 2) << "preselected by the text";

    operador.responda(-1);
    EXPECT_EQ(EscolhaFormaPagamento(QString(), true, true, 12), -1);
    EXPECT_EQ(operador.pedidos()[1].botoes,
              QStringList({"CAIXA", "DINHEIRO", "CHEQUE", texto("VALE CLIENTE LOJA - CONVÊNIO 12"), "VALE FRETE",
                           "ESSOCARD FROTA", "VENDA A PRAZO"}));
}

TEST_F(FormasPagamento, BackOfficeNamesReplaceTheShortDescription) {
    const QChar s(u'\u00FE');
    const QString linha = QString(s) + "5" + s + s + "55" + s + s + texto("VALE CLIENTE DA LOJA DE CONVENIÊNCIA") + s;
    escrevaBytes("FORMASPG.PEMU", (linha + "\r\n").toLatin1());
    ASSERT_TRUE(CarregueFormasPemu());
    RegFormaPagamento f;
    ASSERT_TRUE(ReturnFormaPagamento_ByIndex(5, f));
    f.grave<"CODIGOPEMU">(5);
    EXPECT_EQ(ReturnDescricaoFormaPemu(f), texto("VALE CLIENTE DA LOJA DE CONVENIÊNCIA"));
    ASSERT_TRUE(ReturnFormaPagamento_ByIndex(4, f));
    EXPECT_EQ(ReturnDescricaoFormaPemu(f), "CHEQUE");
}

TEST_F(FormasPagamento, StampHoldsTheRecordSize) {
    ASSERT_TRUE(SalveVersaoFormasPagamento());
    EXPECT_EQ(LeiaVersaoFormasPagamento(), 148);
    EXPECT_EQ(TamanhoRegistroFormaPagamento(), 148);
}

}  // namespace
