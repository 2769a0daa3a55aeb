// The coupon editor: a save keeps the stored fields of the lines nobody touched, moves a
// grand-total difference into the cash payment only when there is one and after showing it,
// refuses a movement date outside the coupon's day and the day before, and a read-only opening
// never saves.
#include "fiscal/coupons/editor_cupom.h"

#include "common/calendario.h"
#include "coupon/grava_cupom.h"
#include "data/records/registros_ordenados.h"
#include "fiscal/coupons/registros_cupons.h"
#include "fiscal/cupons_arquivos_teste.h"
#include "fiscal/mes_legal_teste.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"
#include "support/operador_roteirizado.h"

namespace teste_editor_cupom {

class EditorCupomTeste : public MesLegal {
protected:
    // A coupon as a sale stores it: a fuel line linked to its fueling with its seller, and oil.
    void SetUp() override {
        GraveCadastrosMes();
        RegFormaPagamento dinheiro;
        dinheiro.grave<"INDEXFIELD">(1);
        dinheiro.grave<"DESCRICAO">(QStringLiteral("DINHEIRO"));
        dinheiro.grave<"TIPO">(1);
        ASSERT_EQ(GraveRegistroOrdenado(CaminhoDados(ArquivoFormasPagamento), dinheiro, true), 0);
        RegCupom c;
        c.grave<"INDEXFIELD">(40);
        c.grave<"DATA">(QStringLiteral("10/05/2014"));
        c.grave<"HORA">(QStringLiteral("09:30"));
        c.grave<"COD_CAIXA">(3);
        c.grave<"NUMERO_COO">(555);
        c.grave<"IDCOPIA">(1);
        c.grave<"NUMERO_CCF">(9);
        c.grave<"DATA_MOVIMENTO">(QString::number(DataToDiaSerial(QStringLiteral("10/05/2014"))));
        c.grave<"NUMERO_REDUCAO">(QStringLiteral("12"));
        c.grave<"FORMAPG_COD">(1, 0);
        c.grave<"VALOR">(VL("97,99"), 0);
        c.grave<"TOTAL">(VL("97,99"));
        QVector<RegCupomProduto> itens;
        RegCupomProduto f;
        f.grave<"INDEXFIELD_CUPOM_MAIN">(40);
        f.grave<"NUMERO_ITEM">(1);
        f.grave<"TIPOITEM">(1);
        f.grave<"BICO_COD">(1);
        f.grave<"PRODUTO_COD">(3);
        f.grave<"PRODUTO_CODBARRAS">(VL("300"));
        f.grave<"QUANTIDADE">(VL("10"));
        f.grave<"PRECO_VENDA">(VL("6,299"));
        f.grave<"TOTAL">(VL("62,99"));
        f.grave<"VENDEDOR_CODPEMU">(7);
        f.grave<"INDEXFIELD_PEMUAUT">(555);
        f.grave<"AUTOMACAO_QDE">(VL("10"));
        itens << ComVerificacao(f);
        RegCupomProduto o;
        o.grave<"INDEXFIELD_CUPOM_MAIN">(40);
        o.grave<"NUMERO_ITEM">(2);
        o.grave<"PRODUTO_COD">(1);
        o.grave<"QUANTIDADE">(VL("1"));
        o.grave<"PRECO_VENDA">(VL("35"));
        o.grave<"TOTAL">(VL("35"));
        o.grave<"VENDEDOR_CODPEMU">(7);
        itens << ComVerificacao(o);
        ASSERT_EQ(GraveCupomArquivos(ComVerificacao(c), itens, false, false, true), 0);
    }
    static EditorCupom editor() {
        EditorCupom e;
        e.descricaoTurno = [](int32_t) { return QStringLiteral("PISTA"); };
        return e;
    }
    void graveGT(Valor diferenca) {
        RegCupomDFA d;
        d.grave<"INDEXFIELD">(40);
        d.grave<"GT_INICIAL">(VL("1000"));
        d.grave<"GT_FINAL">(VL("1000") + VL("97,99") + diferenca);
        d.grave<"DIVERGENCIA">(diferenca != Valor());
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoPDV(QStringLiteral("CUPOM_DFA.DAT")), d, true), 0);
    }
};

TEST_F(EditorCupomTeste, UntouchedLinesKeepWhatTheSaleStored) {
    EditorCupom e = editor();
    ASSERT_TRUE(e.AbraCupom(40, false));
    ASSERT_EQ(e.itens.size(), 2);
    e.km = QStringLiteral("12345");
    e.modificado = true;
    e.itens[1].quantidade = VL("2");
    ASSERT_TRUE(e.ApliqueLinhaItem(e.itens[1], 1));
    OperadorRoteirizado operador;
    operador.responda(mrYes);  // "Confirma a alteração do cupom fiscal Nº 00000555?"
    ASSERT_TRUE(e.Salve());
    const QVector<RegCupomProduto> itens = ReturnItensCupom(40);
    ASSERT_EQ(itens.size(), 2);
    // The fuel line nobody touched keeps its fueling and seller.
    EXPECT_EQ(itens[0].leia<"INDEXFIELD_PEMUAUT">(), 555);
    EXPECT_EQ(itens[0].leia<"VENDEDOR_CODPEMU">(), 7);
    EXPECT_EQ(itens[0].leia<"AUTOMACAO_QDE">(), VL("10"));
    EXPECT_EQ(itens[1].leia<"TOTAL">(), VL("70"));
    RegCupom c;
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, 40));
    EXPECT_EQ(c.leia<"ODOMETRO">(), 12345);
    EXPECT_EQ(c.leia<"TOTAL">(), VL("132,99"));
    // Without a grand-total difference the payments stay as the sale left them.
    EXPECT_EQ(c.leia<"VALOR">(0), VL("97,99"));
    EXPECT_EQ(c.leia<"FORMAPG_COD">(1), 0);
    EXPECT_EQ(ProblemasArquivosCupons(), QStringList());
}

TEST_F(EditorCupomTeste, AGrandTotalDifferenceIsShownBeforeItGoesIntoThePayment) {
    graveGT(VL("2,5"));
    EditorCupom e = editor();
    ASSERT_TRUE(e.AbraCupom(40, false));
    EXPECT_EQ(e.diferencaGT, VL("2,5"));
    e.placa = QStringLiteral("ABC1234");
    e.modificado = true;
    OperadorRoteirizado operador;
    operador.responda(mrNo);  // the difference refused: nothing stored
    EXPECT_FALSE(e.Salve());
    EXPECT_TRUE(operador.pedidos().last().texto.contains(QStringLiteral("2,50")));
    RegCupom c;
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, 40));
    EXPECT_EQ(c.leia<"PLACA">().trimmed(), QString());
    operador.responda(mrYes).responda(mrYes);
    ASSERT_TRUE(e.Salve());
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, 40));
    EXPECT_EQ(c.leia<"VALOR">(0), VL("100,49"));
}

TEST_F(EditorCupomTeste, TheMovementDateIsTheCouponsDayOrTheDayBefore) {
    struct Caso {
        const char* movimento;
        bool aceita;
    };
    for (const Caso& c : {Caso{"09/05/2014", true}, Caso{"10/05/2014", true}, Caso{"08/05/2014", false}, Caso{"11/05/2014", false}}) {
        SCOPED_TRACE(c.movimento);
        EditorCupom e = editor();
        ASSERT_TRUE(e.AbraCupom(40, false));
        e.dataReducao = QLatin1String(c.movimento);
        e.modificado = true;
        OperadorRoteirizado operador;
        operador.responda(c.aceita ? mrYes : mrOk);
        EXPECT_EQ(e.Salve(), c.aceita) << (operador.pedidos().isEmpty() ? std::string() : operador.pedidos().last().texto.toStdString());
        if (!c.aceita) EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("Data da redução fora da data limite."));
    }
}

TEST_F(EditorCupomTeste, AReadOnlyOpeningNeverSaves) {
    OperadorRoteirizado operador;  // nothing may be asked
    EditorCupom e = editor();
    ASSERT_TRUE(e.AbraCupom(40, true));
    e.km = QStringLiteral("1");
    e.modificado = true;
    EXPECT_FALSE(e.Salve());
    RegCupom c;
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, 40));
    EXPECT_EQ(c.leia<"ODOMETRO">(), 0);
}

}  // namespace teste_editor_cupom
