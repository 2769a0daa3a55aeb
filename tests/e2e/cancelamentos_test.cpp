// F5 cancels the last item and F2 the whole coupon, each after its question answered by the
// keyboard; the cancelled coupon is justified on its dialog and the till is free for the next
// sale.
#include "e2e/caixa_e2e.h"

namespace {

TEST_F(CenarioE2E, F5CancelsTheLastItemAndF2TheCoupon) {
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    ASSERT_TRUE(caixa_->registreItem(ProdutosDemo::Refrigerante350));
    ASSERT_TRUE(caixa_->registreItem(ProdutosDemo::Refrigerante600));

    tela_.tecle("F5");
    // "Deseja realmente cancelar a venda do item ...?": Sim has the focus.
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Caixa));
    tela_.tecle("Return");
    ASSERT_TRUE(caixa_->aguardeNoJornal("CANCELAMENTO ITEM 002                      -5,00"));
    EXPECT_EQ(caixa_->conteNoJornal("CancelaItemGenerico 2"), 1);

    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));
    tela_.tecle("F2");
    // "Deseja realmente cancelar este cupom fiscal?": Não has the focus; S answers Sim.
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Caixa));
    tela_.tecle("s");
    ASSERT_TRUE(caixa_->aguardeNoJornal("CUPOM FISCAL CANCELADO"));
    EXPECT_EQ(caixa_->conteNoJornal("VALOR CANCELADO R$                          3,50"), 1);

    // The justification: the operator's code and password, the first reason, then the confirm
    // key the dialog drew (one of F2 to F11; the others do nothing there).
    ASSERT_TRUE(caixa_->aguardeAtiva(QStringLiteral("Cancelamento do documento fiscal")));
    tela_.digite("1");
    tela_.tecle("Return");
    tela_.digite("1234");
    tela_.tecle("Return");
    for (int f = 2; f <= 11 && tela_.tituloAtivo() != Janelas::Vendas; ++f) {
        tela_.tecle("F" + QString::number(f));
        caixa_->aguardeAtiva(Janelas::Vendas, 1500);
    }
    ASSERT_TRUE(caixa_->aguardeNoJornal("SOBRE O CANCELAMENTO"));

    // The next sale starts on a free till.
    ASSERT_TRUE(caixa_->registreItem(ProdutosDemo::Refrigerante350));
    ASSERT_TRUE(caixa_->pague("1", "5,00"));
    ASSERT_TRUE(caixa_->aguardeNoJornal("TROCO R$                                    1,50"));
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));
    ASSERT_TRUE(caixa_->aguardeFechamentos(1));
    ASSERT_EQ(caixa_->termine(), 0);

    // Only the paid coupon is stored as sold.
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT TOTAL FROM CUPOM_MAIN WHERE CANCELADO = 'F'"),
              (QList<QStringList>{{"3,5"}}));
    // The cancellation is justified by the operator (back-office code 1001) and none is pending.
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB",
                               "SELECT RESPONSAVEL_CANCELAMENTO_CODPEM, MOTIVO_CANCELAMENTO, VALOR FROM CUPOM_CANCELADO"),
              (QList<QStringList>{{"1001", "CONSUMIDOR DESISTIU DA COMPRA", "3,5"}}));
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT COUNT(*) FROM CUPOM_CANCELADO_PEN"),
              (QList<QStringList>{{"0"}}));
    // Each coupon's sale entry is on the shift, the cancelled one's without value.
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB",
                               "SELECT C.CANCELADO, L.VALOR FROM CAIXAS_LANCAMENTOS L JOIN CUPOM_MAIN C ON "
                               "C.INDEXFIELD = L.CODIGO_TIPO AND C.COD_CAIXA = L.CODIGO_CAIXA WHERE L.TIPO = 0 "
                               "ORDER BY C.INDEXFIELD"),
              (QList<QStringList>{{"T", "0"}, {"F", "3,5"}}));
}

}  // namespace
