// The item grid as data: its empty row, the rows items take, the subtotal without cancelled
// rows, the item count, and the queries of the open document.
#include "sales/lista_itens.h"

#include "common/valores.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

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

TEST(ListaItens, TheSubtotalAndTheCountSkipCancelledRows) {
    ListaItens l;
    linha(l, "001", 0, "2,500", "10,00");
    linha(l, "002", 0, "3,000", "1.234,56");
    linha(l, "003", 1, "20,000", "117,98");
    l.defina(ColunaLista::Numero, 3, "***");
    l.definaCor(3, CorLinha::Vermelha);
    EXPECT_EQ(l.somaTotais(), TextoToValor("1244,56"));
    EXPECT_EQ(l.quantidadeItens(), 2) << "a line is one item whatever its quantity (2,5 or 3,000); the cancelled row none";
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
    // Three fuelings are three items, whatever their litres.
    EXPECT_EQ(l.quantidadeItens(), 3);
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

namespace {

// The sums as the screen first made them: every row's texts parsed again.
struct Recontagem {
    Valor totais, totaisNaoVermelhas, tributos;
    int64_t itens = 0;
};

Recontagem reconte(const ListaItens& l) {
    Recontagem r;
    int ultima = 0;
    for (int i = 1; i < l.linhas(); ++i)
        if (TextoToInteiro(l.celula(ColunaLista::Produto, i)) > 0) ultima = i;
    for (int i = 1; i < l.linhas(); ++i) {
        const bool vermelha = l.cor(i) == CorLinha::Vermelha;
        const bool emUso = TextoToInteiro(l.celula(ColunaLista::Produto, i)) > 0;
        if (i <= ultima && !vermelha) r.totais += TextoToValor(l.celula(ColunaLista::Total, i));
        if (!vermelha) r.totaisNaoVermelhas += TextoToValor(l.celula(ColunaLista::Total, i));
        if (emUso && !vermelha) r.tributos += TextoToValor(l.celula(ColunaLista::Tributos, i));
        const bool cancelado = l.celula(ColunaLista::Numero, i).contains(QLatin1StringView("***"));
        EXPECT_EQ(l.ItemCancelado(i), cancelado) << "row " << i;
        if (emUso && !cancelado) {
            ++r.itens;
        }
    }
    return r;
}

void confira(const ListaItens& l, const std::string& passo) {
    const Recontagem r = reconte(l);
    EXPECT_EQ(l.somaTotais(), r.totais) << passo;
    EXPECT_EQ(l.somaTotaisNaoVermelhas(), r.totaisNaoVermelhas) << passo;
    EXPECT_EQ(l.somaTributos(), r.tributos) << passo;
    EXPECT_EQ(l.quantidadeItens(), r.itens) << passo;
    for (int i = 0; i <= l.linhas(); ++i)
        EXPECT_EQ(l.emUso(i), TextoToInteiro(l.celula(ColunaLista::Produto, i)) > 0) << passo << " row " << i;
}

}  // namespace

// Each step edits the list as the screen does (items, cancellations, discounts, kits, removals,
// clearing, a recovery that fills it again); after each the sums equal a recount of the texts.
TEST(ListaItens, TheSumsEqualARecountOfTheTextsAfterEveryEdit) {
    using Passo = std::function<void(ListaItens&)>;
    const auto item = [](const char* produto, const char* qtd, const char* total, const char* tributos) {
        return Passo([=](ListaItens& l) {
            const int r = l.NewRowPosition();
            l.definaCor(r, CorLinha::Branca);
            l.defina(ColunaLista::Numero, r, QString::number(r).rightJustified(3, '0'));
            l.defina(ColunaLista::Quantidade, r, QString::fromLatin1(qtd));
            l.defina(ColunaLista::Total, r, QString::fromLatin1(total));
            l.defina(ColunaLista::Tributos, r, QString::fromLatin1(tributos));
            l.defina(ColunaLista::Produto, r, QString::fromLatin1(produto));
        });
    };
    const auto cancele = [](int r) {
        return Passo([=](ListaItens& l) {
            l.defina(ColunaLista::Numero, r, "***");
            l.definaCor(r, CorLinha::Vermelha);
        });
    };
    const auto cor = [](int r, CorLinha c) { return Passo([=](ListaItens& l) { l.definaCor(r, c); }); };
    const auto celula = [](int coluna, int r, const char* texto) {
        return Passo([=](ListaItens& l) { l.defina(coluna, r, QString::fromUtf8(texto)); });
    };
    const auto remova = [](int r) { return Passo([=](ListaItens& l) { l.removaLinha(r); }); };
    const Passo esvazie = [](ListaItens& l) { l.esvazie(); };
    // The last row emptied column by column, then removed, as the screen takes an item back.
    const Passo desfacaUltimo = [](ListaItens& l) {
        const int ultima = l.linhas() - 1;
        for (int c = 0; c <= 20; ++c) l.defina(c, ultima, QString());
        l.definaCor(ultima, CorLinha::Branca);
        if (l.linhas() > 2) l.removaLinha(ultima);
    };
    const std::vector<std::pair<const char*, std::vector<Passo>>> casos = {
        {"items, a whole and a broken quantity",
         {item("7", "2,500", "10,00", "1,20"), item("8", "3,000", "1.234,56", "300,10"), item("9", "1,000", "0,01", "")}},
        {"cancelled rows leave the sums and the count",
         {item("7", "1,000", "5,00", "0,50"), item("8", "4,000", "8,00", "1,00"), cancele(2), cancele(1)}},
        {"a red row turned white again",
         {item("7", "1,000", "5,00", "0,50"), cor(1, CorLinha::Vermelha), cor(1, CorLinha::Branca)}},
        {"a discount rewrites the total",
         {item("7", "1,000", "5,00", "0,50"), item("8", "2,000", "9,00", "1,00"), celula(ColunaLista::Total, 2, "7,65"),
          celula(ColunaLista::Total, 1, "-1,00")}},
        {"kit rows under their kit",
         {item("40", "1,000", "0,00", ""), celula(ColunaLista::Kit, 1, "1"), item("41", "2,000", "3,00", "0,30"),
          celula(ColunaLista::Kit, 2, "1"), item("42", "1,000", "4,50", "0,45"), celula(ColunaLista::Kit, 3, "1")}},
        {"a row past the last in use keeps its total out of the subtotal",
         {item("7", "1,000", "5,00", "0,50"), item("0", "1,000", "3,00", "0,30"), item("-2", "6,000", "2,00", "1,00")}},
        {"texts that are no numbers",
         {item("abc", "x", "y", "z"), item("7", "", "", ""), celula(ColunaLista::Quantidade, 2, "0,000"),
          celula(ColunaLista::Quantidade, 2, "-3,000"), celula(ColunaLista::Produto, 1, "12")}},
        {"rows removed in the middle, at the end and the only one",
         {item("7", "1,000", "5,00", "0,50"), item("8", "2,000", "9,00", "1,00"), item("9", "3,000", "1,00", "0,10"),
          remova(2), remova(2), remova(1), remova(1), remova(0)}},
        {"items taken back from the end", {item("7", "1,000", "5,00", "0,50"), item("8", "2,000", "9,00", "1,00"), desfacaUltimo, desfacaUltimo, desfacaUltimo}},
        {"cleared, then filled again by a recovery",
         {item("7", "1,000", "5,00", "0,50"), cancele(1), item("8", "2,000", "9,00", "1,00"), esvazie,
          item("7", "1,000", "5,00", "0,50"), cancele(1), item("8", "2,000", "9,00", "1,00")}},
        {"titles that look like numbers",
         {celula(ColunaLista::Produto, 0, "99"), celula(ColunaLista::Total, 0, "99,00"), esvazie, item("7", "1,000", "5,00", "0,50")}},
        {"a column past the grid's", {item("7", "1,000", "5,00", "0,50"), celula(ColunaLista::ColunasLimpeza, 1, "1")}},
        {"a row's kind and number written again",
         {item("7", "3,000", "5,00", "0,50"), celula(ColunaLista::Tipo, 1, "1"), celula(ColunaLista::Tipo, 1, "0"),
          cancele(1), celula(ColunaLista::Numero, 1, "001"), celula(ColunaLista::Tipo, 1, "x")}},
    };
    for (const auto& [nome, passos] : casos) {
        ListaItens l;
        confira(l, nome);
        for (size_t i = 0; i < passos.size(); ++i) {
            passos[i](l);
            confira(l, std::string(nome) + ", step " + std::to_string(i + 1));
        }
    }
    // A long document edited at random, the same way.
    std::mt19937 gerador(7);
    ListaItens l;
    const char* totais[] = {"1,00", "12,34", "0,01", "", "1.000,00", "-5,00"};
    const char* quantidades[] = {"1,000", "2,000", "0,500", "", "10,000"};
    for (int i = 0; i < 3000; ++i) {
        const int r = int(gerador() % uint32_t(l.linhas() + 1));
        switch (gerador() % 10) {
        case 0: cancele(r)(l); break;
        case 1: remova(r)(l); break;
        case 2: if (gerador() % 20 == 0) esvazie(l); break;
        case 3: celula(ColunaLista::Total, r, totais[gerador() % 6])(l); break;
        case 4: cor(r, gerador() % 2 ? CorLinha::Vermelha : CorLinha::Branca)(l); break;
        case 5: desfacaUltimo(l); break;
        default:
            item(std::to_string(gerador() % 5).c_str(), quantidades[gerador() % 5], totais[gerador() % 6], totais[gerador() % 6])(l);
            break;
        }
        if (i % 50 == 0 || i > 2990) confira(l, "random step " + std::to_string(i));
    }
}

// The screen redraws the grid only when the list's revision moved: every write moves it, a read
// does not, and no two contents ever share one.
TEST(ListaItens, EveryWriteMovesTheRevisionAndNoReadDoes) {
    const std::vector<std::pair<const char*, std::function<void(ListaItens&)>>> escritas{
        {"defina", [](ListaItens& l) { l.defina(ColunaLista::Descricao, 1, QStringLiteral("OUTRA")); }},
        {"definaCor", [](ListaItens& l) { l.definaCor(1, CorLinha::Vermelha); }},
        {"definaAltura", [](ListaItens& l) { l.definaAltura(1, 40); }},
        {"definaAlturaPadrao", [](ListaItens& l) { l.definaAlturaPadrao(50); }},
        {"definaLinhaAtual", [](ListaItens& l) { l.definaLinhaAtual(2); }},
        {"esvazie", [](ListaItens& l) { l.esvazie(); }},
        {"removaLinha", [](ListaItens& l) { l.removaLinha(2); }},
        {"NewRowPosition", [](ListaItens& l) { l.NewRowPosition(); }},
    };
    for (const auto& [nome, escreva] : escritas) {
        ListaItens l;
        linha(l, "001", 0, "1,000", "4,99");
        linha(l, "002", 0, "1,000", "2,00");
        const ListaItens copia = l;
        EXPECT_EQ(copia.revisao(), l.revisao()) << nome;
        const uint64_t antes = l.revisao();
        (void)l.somaTotais();
        (void)l.celula(1, 1);
        (void)l.ReturnLinhaUltimoItem();
        EXPECT_EQ(l.revisao(), antes) << nome << ": a read";
        escreva(l);
        EXPECT_NE(l.revisao(), antes) << nome;
        // Another list written the same number of times holds another revision.
        ListaItens outra;
        linha(outra, "001", 0, "1,000", "4,99");
        linha(outra, "002", 0, "1,000", "2,00");
        escreva(outra);
        EXPECT_NE(outra.revisao(), l.revisao()) << nome;
    }
}
