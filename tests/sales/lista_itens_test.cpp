// The item grid as data: its empty row, the rows items take, the subtotal without cancelled
// rows, the item count, and the queries of the open document.
#include "sales/lista_itens.h"

#include "common/valores.h"

#include <gtest/gtest.h>

namespace {

void linha(ListaItens& l, const QString& numero, int tipo, const char* qtd, const char* total) {
    const int r = l.NewRowPosition();
    l.defina(ColunaLista::Numero, r, numero);
    l.defina(ColunaLista::Produto, r, QString::number(10 + r));
    l.defina(ColunaLista::Tipo, r, QString::number(tipo));
    l.defina(ColunaLista::Quantidade, r, QString::fromLatin1(qtd));
    l.defina(ColunaLista::Total, r, QString::fromLatin1(total));
}

}  // namespace

TEST(ListaItens, AnEmptyDocumentKeepsOneRowThatTheFirstItemTakes) {
    ListaItens l;
    EXPECT_EQ(l.linhas(), 2);
    EXPECT_EQ(l.ReturnLinhaUltimoItem(), 0);
    EXPECT_EQ(l.NewRowPosition(), 1);
    EXPECT_EQ(l.linhas(), 2);
    linha(l, "001", 0, "1,000", "4,99");
    EXPECT_EQ(l.NewRowPosition(), 2);
    EXPECT_EQ(l.linhas(), 3);
}

TEST(ListaItens, TheSubtotalSkipsCancelledRowsAndTheCountKeepsThem) {
    ListaItens l;
    linha(l, "001", 0, "2,500", "10,00");
    linha(l, "002", 0, "3,000", "1.234,56");
    linha(l, "003", 1, "20,000", "117,98");
    l.defina(ColunaLista::Numero, 3, "***");
    l.definaCor(3, CorLinha::Vermelha);
    EXPECT_EQ(l.somaTotais(), TextoToValor("1244,56"));
    EXPECT_EQ(l.quantidadeItens(), 1 + 3 + 20) << "2,5 counts one; 3,000 three; the cancelled row too";
    EXPECT_TRUE(l.ItemCancelado(3));
    EXPECT_EQ(l.numeroItem(3), 0);
    EXPECT_EQ(l.linhaDoItem(2), 2);
    EXPECT_FALSE(l.ExisteCombustivelNoCupom()) << "the only fuel row was cancelled";
    EXPECT_EQ(l.QdeAbastecimentosNoCupom(true), 1);
    EXPECT_EQ(l.QdeAbastecimentosNoCupom(false), 0);
}

TEST(ListaItens, SellersOfTheFuelItems) {
    ListaItens l;
    linha(l, "001\n012", 1, "10,000", "58,99");
    linha(l, "002\n012", 1, "5,000", "29,50");
    EXPECT_EQ(l.ReturnTextoVendedoresAbastecimentos(), "V:12");
    linha(l, "003\n007", 1, "5,000", "29,50");
    EXPECT_EQ(l.ReturnTextoVendedoresAbastecimentos(), "V:1=12,2=12,3=7");
}

TEST(ListaItens, ClearingKeepsTheTitles) {
    ListaItens l;
    l.defina(0, 0, "#");
    linha(l, "001", 0, "1,000", "1,00");
    linha(l, "002", 0, "1,000", "1,00");
    l.esvazie();
    EXPECT_EQ(l.linhas(), 2);
    EXPECT_EQ(l.celula(0, 0), "#");
    EXPECT_FALSE(l.emUso(1));
}
