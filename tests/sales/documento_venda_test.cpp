// The open document in memory: 300 slots, used ones first, added, replaced, removed with the
// following ones renumbered, cancelled.
#include "common/valores.h"
#include "sales/documento_venda.h"

#include <gtest/gtest.h>

namespace {

RegCupomProduto item(uint16_t numero, int32_t produto, const char* quantidade = "1,000", int tipo = 0) {
    RegCupomProduto r;
    r.grave<"NUMERO_ITEM">(numero);
    r.grave<"TIPOITEM">(uint16_t(tipo));
    r.grave<"PRODUTO_COD">(produto);
    r.grave<"QUANTIDADE">(TextoToValor3Dec(QString::fromLatin1(quantidade)));
    r.grave<"TOTAL">(Valor::deInteiro(produto));
    return r;
}

QList<int> numeros(const DocumentoVenda& d) {
    QList<int> n;
    for (const RegCupomProduto& r : d.itens()) n << r.leia<"NUMERO_ITEM">() * 1000 + r.leia<"PRODUTO_COD">();
    return n;
}

}  // namespace

TEST(DocumentoVenda, StartsFreeAndHoldsAHeaderWithKeyZero) {
    DocumentoVenda d;
    EXPECT_FALSE(d.BUFFER_CupomFiscalAberto());
    EXPECT_TRUE(d.itens().isEmpty());
    RegCupom c;
    c.grave<"INDEXFIELD">(77);
    c.grave<"NUMERO_COO">(12);
    d.BUFFER_GraveCupom(c);
    EXPECT_TRUE(d.BUFFER_CupomFiscalAberto());
    EXPECT_EQ(d.cabecalho().leia<"INDEXFIELD">(), 0);
    d.BUFFER_LimpeCupom();
    EXPECT_FALSE(d.BUFFER_CupomFiscalAberto());
}

TEST(DocumentoVenda, TheSameItemWrittenTwiceKeepsOneSlot) {
    DocumentoVenda d;
    EXPECT_FALSE(d.BUFFER_AddProduto(item(1, 10)));
    RegCupomProduto ajustado = item(1, 10);
    ajustado.grave<"TOTAL">(TextoToValor("10,07"));
    EXPECT_TRUE(d.BUFFER_AddProduto(ajustado));
    ASSERT_EQ(d.itens().size(), 1);
    EXPECT_EQ(d.itens()[0].leia<"TOTAL">(), TextoToValor("10,07"));
    EXPECT_FALSE(d.BUFFER_AddProduto(item(1, 10, "2,000"))) << "another quantity is another item";
    EXPECT_EQ(d.itens().size(), 2);
}

TEST(DocumentoVenda, RemovingTheMiddleItemRenumbersTheFollowingOnes) {
    DocumentoVenda d;
    for (uint16_t n = 1; n <= 3; ++n) d.BUFFER_AddProduto(item(n, 10 * n));
    EXPECT_TRUE(d.BUFFER_RemovaItem(2));
    EXPECT_EQ(numeros(d), (QList<int>{1010, 2030}));
    EXPECT_TRUE(DocumentoVenda::livre(d.slot(3)));
    EXPECT_FALSE(d.BUFFER_RemovaItem(9));
}

TEST(DocumentoVenda, AFullDocumentTakesNoMoreAndRemovingFreesTheLastSlot) {
    DocumentoVenda d;
    for (int n = 1; n <= DocumentoVenda::MaxItensCupom; ++n) d.BUFFER_AddProduto(item(uint16_t(n), n));
    EXPECT_FALSE(d.BUFFER_AddProduto(item(301, 301)));
    EXPECT_EQ(d.itens().size(), 300);
    EXPECT_TRUE(d.BUFFER_RemovaItem(1));
    const QVector<RegCupomProduto> itens = d.itens();
    ASSERT_EQ(itens.size(), 299);
    for (int i = 0; i < itens.size(); ++i) {
        EXPECT_EQ(itens[i].leia<"NUMERO_ITEM">(), i + 1);
        EXPECT_EQ(itens[i].leia<"PRODUTO_COD">(), i + 2);
    }
    EXPECT_TRUE(DocumentoVenda::livre(d.slot(300)));
}

TEST(DocumentoVenda, ACancelledItemNoLongerCountsAsRegistered) {
    DocumentoVenda d;
    d.BUFFER_AddProduto(item(1, 10));
    d.BUFFER_AddProduto(item(2, 20, "1,000", 1));
    EXPECT_TRUE(d.BUFFER_ProdutoJaRegistrado(0, 10));
    EXPECT_FALSE(d.BUFFER_ProdutoJaRegistrado(1, 10)) << "kind and product together";
    d.BUFFER_CanceleItem(1);
    EXPECT_FALSE(d.BUFFER_ProdutoJaRegistrado(0, 10));
    EXPECT_TRUE(d.itens()[0].leia<"CANCELADO">());
    EXPECT_EQ(d.itens()[0].leia<"CANCELADO_ANDAMENTO">(), 1);
}

// The item number and kind an item's row is written under: a cancelled item still holds them,
// a removed one (the following renumbered) does not, and the walk stops at the first free slot.
TEST(DocumentoVenda, AnItemNumberAndKindAreRegisteredWhileTheirSlotIsUsed) {
    DocumentoVenda d;
    for (uint16_t n = 1; n <= 3; ++n) d.BUFFER_AddProduto(item(n, 10 * n, "1,000", n == 2 ? 1 : 0));
    d.BUFFER_CanceleItem(1);
    d.BUFFER_RemovaItem(3);
    const struct {
        uint16_t numero, tipo;
        bool registrado;
    } casos[] = {{1, 0, true}, {2, 1, true}, {2, 0, false}, {3, 0, false}, {4, 0, false}};
    for (const auto& c : casos)
        EXPECT_EQ(d.BUFFER_ItemRegistrado(c.numero, c.tipo), c.registrado) << c.numero << '/' << c.tipo;
}

TEST(DocumentoVenda, SellersOfTheItems) {
    DocumentoVenda d;
    d.BUFFER_AddProduto(item(1, 10));
    RegCupomProduto vendido = item(2, 20);
    vendido.grave<"VENDEDOR_CODPEMU">(uint16_t(44));
    d.BUFFER_AddProduto(vendido);
    EXPECT_TRUE(d.BUFFER_ExisteItemSemVendedor());
    EXPECT_EQ(d.ReturnCodVendedorPrimeiroItem(), 44);
    d.BUFFER_DefinaVendedorItens(7);
    EXPECT_FALSE(d.BUFFER_ExisteItemSemVendedor());
    EXPECT_EQ(d.itens()[0].leia<"VENDEDOR_CODPEMU">(), 7);
    EXPECT_EQ(d.itens()[1].leia<"VENDEDOR_CODPEMU">(), 44);
}
