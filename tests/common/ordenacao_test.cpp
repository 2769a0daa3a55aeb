#include "common/campos.h"
#include "common/ordem_lista.h"
#include "common/ordenacao.h"
#include "support/operador_roteirizado.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

QStringList textos(std::initializer_list<const char16_t*> itens) {
    QStringList l;
    for (const char16_t* i : itens) l.append(QString::fromUtf16(i));
    return l;
}

// Wrapped records from "|"-separated fields: "a|1" gives þaþþ1þ.
QStringList registros(std::initializer_list<const char16_t*> linhas) {
    QStringList l;
    for (const char16_t* linha : linhas)
        l.append(JunteCamposDelimitados(DelimitadorCampos, QString::fromUtf16(linha).split(u'|')));
    return l;
}

// The lines back in the "|" form, to read the order at a glance.
QStringList legiveis(const QStringList& linhas) {
    QStringList l;
    for (const QString& linha : linhas) {
        QStringList campos;
        SepareCampos(DelimitadorCampos, linha, campos);
        l.append(campos.join(u'|'));
    }
    return l;
}

}  // namespace

TEST(ComparaTextos, OrdersAsAPortugueseListDoes) {
    const struct { const char16_t* a; const char16_t* b; int esperado; } casos[] = {
        {u"abc", u"abc", 0},
        {u"b", u"A", 1},
        {u"A", u"b", -1},
        {u"a", u"A", 1},  {u"A", u"a", 1},  // same place in the list, different characters
        {u"e", u"é", -1}, {u"é", u"e", 1},  // the plain letter first
        {u"é", u"f", -1}, {u"É", u"f", -1}, // an accent never moves a letter past the next
        {u"acao", u"ação", -1},
        {u"ação", u"acar", -1},
        {u"Çapa", u"d", -1},
        {u"onça", u"Ônibus", -1},
        {u"Zé", u"zebra", -1},
        {u"Zebra", u"ábaco", 1},
        {u"ab", u"abc", -1},
        {u"ab", u"ab ", -1},
        {u"", u"a", -1},
        {u" ", u"-", -1}, {u"-", u"!", -1}, {u"!", u"0", -1}, {u"9", u"a", -1},
        {u"1", u"\u00B9", -1},
        {u"\u00E6", u"af", -1},  // æ reads as ae
        {u"\u00DF", u"st", -1},  // ß reads as ss
        {u"\u00FE", u"z", 1},    // þ after z
        {u"\u4E2D", u"\u00FE", 1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ComparaTextos(QString::fromUtf16(c.a), QString::fromUtf16(c.b)), c.esperado)
            << QString::fromUtf16(c.a).toStdString() << " / " << QString::fromUtf16(c.b).toStdString();
}

TEST(ComparaTextos, DoesNotDependOnTheMachineLocale) {
    const QStringList lista = textos({u"Ínsula", u"inverno", u"IGREJA", u"ilha", u"Óleo", u"ocre"});
    auto ordene = [](QStringList l) {
        std::stable_sort(l.begin(), l.end(),
                         [](const QString& a, const QString& b) { return comparaOrdemLista(a, b) < 0; });
        return l;
    };
    const QStringList aqui = ordene(lista);
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QStringList naTurquia = ordene(lista);
    QLocale::setDefault(antes);
    EXPECT_EQ(aqui, naTurquia);
    EXPECT_EQ(aqui, textos({u"IGREJA", u"ilha", u"Ínsula", u"inverno", u"ocre", u"Óleo"}));
}

TEST(ComparaTextos, KeysAndDirectComparisonAgree) {
    const QStringList amostra = textos({u"", u"a", u"A", u"á", u"ab", u"a b", u"a-b", u"æ", u"ae",
                                        u"af", u"ß", u"ss", u"st", u"\u20AC", u"1", u"\u00B9", u"þ",
                                        u"Ação", u"ACAO", u"\u4E2D", u"z", u"\t"});
    auto sinal = [](int n) { return (n > 0) - (n < 0); };
    for (const QString& a : amostra)
        for (const QString& b : amostra)
            EXPECT_EQ(sinal(comparaOrdemLista(a, b)), sinal(chaveOrdemLista(a).compare(chaveOrdemLista(b))))
                << a.toStdString() << " / " << b.toStdString();
}

TEST(SortTXTFile, SortsByFields) {
    const struct {
        const char* nome;
        const char16_t* campos;
        bool ascendente;
        int larguraTexto, larguraNumero;
        QStringList linhas, esperado;
    } casos[] = {
        {"integers, negatives first", u"1", true, 0, 8,
         registros({u"a|10", u"b|-5", u"c|2", u"d|-20"}), textos({u"d|-20", u"b|-5", u"c|2", u"a|10"})},
        {"integers descending", u"1", false, 0, 8,
         registros({u"a|10", u"b|-5", u"c|2", u"d|-20"}), textos({u"a|10", u"c|2", u"b|-5", u"d|-20"})},
        {"decimals", u"1", true, 0, 0,
         registros({u"a|1,5", u"b|-0,25", u"c|0", u"d|-3"}), textos({u"d|-3", u"b|-0,25", u"c|0", u"a|1,5"})},
        {"text ignores case", u"0S", true, 0, 0,
         registros({u"b", u"A", u"c"}), textos({u"A", u"b", u"c"})},
        {"a small s marks text too", u"0s", true, 0, 0,
         registros({u"10", u"9"}), textos({u"10", u"9"})},
        {"numbers marked S compare as text", u"0S", true, 0, 0,
         registros({u"10", u"9"}), textos({u"10", u"9"})},
        {"numbers by value", u"0", true, 0, 0,
         registros({u"10", u"9"}), textos({u"9", u"10"})},
        {"accents after the plain letter", u"0S", true, 30, 0,
         registros({u"Óleo", u"Ônibus", u"onça", u"Água", u"abacaxi", u"zebra", u"Zé", u"Éder", u"edna"}),
         textos({u"abacaxi", u"Água", u"Éder", u"edna", u"Óleo", u"onça", u"Ônibus", u"Zé", u"zebra"})},
        {"several fields", u"1,0S", true, 0, 0,
         registros({u"b|2", u"a|2", u"c|1"}), textos({u"c|1", u"a|2", u"b|2"})},
        {"a text wider than the width", u"0S,1", true, 2, 0,
         registros({u"ab|1", u"abcde|0", u"ab|2"}), textos({u"ab|1", u"ab|2", u"abcde|0"})},
        {"a number wider than the width", u"0", true, 0, 2,
         registros({u"5", u"100", u"7"}), textos({u"5", u"7", u"100"})},
        {"negatives of any width", u"0", true, 0, 16,
         registros({u"-5", u"3", u"-12345678901234567890", u"0"}),
         textos({u"-12345678901234567890", u"-5", u"0", u"3"})},
        {"an inner minus is dropped", u"0", true, 0, 0,
         registros({u"1", u"5-", u"3"}), textos({u"1", u"3", u"5-"})},
        {"a word in a number field counts as 0", u"0", true, 0, 0,
         registros({u"1", u"abc", u"-1"}), textos({u"-1", u"abc", u"1"})},
        {"negative and bad items are passed over", u"-1,,X,1", true, 0, 0,
         registros({u"b|1", u"a|1", u"a|0"}), textos({u"a|0", u"a|1", u"b|1"})},
        {"empty field list is field 0", u"", true, 0, 0,
         registros({u"b", u"a"}), textos({u"a", u"b"})},
        {"another delimiter", u"0S", true, 0, 0,
         textos({u"|b|", u"|a|"}), textos({u"|a|", u"|b|"})},
    };
    for (const auto& c : casos) {
        QStringList lista = c.linhas;
        const bool outroDelimitador = c.linhas.first().startsWith(u'|');
        Sort_TXTFile(outroDelimitador ? QChar(u'|') : DelimitadorCampos, lista,
                     QString::fromUtf16(c.campos), c.ascendente, c.larguraTexto, c.larguraNumero);
        EXPECT_EQ(outroDelimitador ? lista : legiveis(lista), c.esperado) << c.nome;
    }
}

TEST(SortTXTFile, EqualLinesFollowTheTextOfTheirPositions) {
    QStringList lista;
    for (int i = 0; i < 12; ++i) lista.append(registros({u"x"}).first() + QString::number(i));
    Sort_TXTFile(DelimitadorCampos, lista, QStringLiteral("0S"), true, 0, 0);
    QStringList ordem;
    for (const QString& linha : lista) ordem.append(linha.mid(3));
    EXPECT_EQ(ordem, QStringList({"0", "1", "10", "11", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

TEST(SortTXTFile, NoUsableFieldShowsTheErrorAndKeepsTheList) {
    for (const char* campos : {"-1", ",", "-2,-3"}) {
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        QStringList lista = registros({u"b", u"a"});
        const QStringList antes = lista;
        Sort_TXTFile(DelimitadorCampos, lista, QString::fromLatin1(campos), true, 0, 0);
        EXPECT_EQ(lista, antes) << campos;
        ASSERT_EQ(operador.pedidos().size(), 1) << campos;
        EXPECT_EQ(operador.pedidos()[0].tipo, TipoPedido::Erro);
        EXPECT_EQ(operador.pedidos()[0].texto,
                  QStringLiteral("Erro.Função Sort_TXTFile - Parâmetro CamposAOrdenar inválido!"));
    }
}

TEST(SortTXTFile, ALineWithoutTheFieldThrowsAndKeepsTheList) {
    QStringList lista = registros({u"a|1", u"b", u"c|0"});
    const QStringList antes = lista;
    EXPECT_THROW(Sort_TXTFile(DelimitadorCampos, lista, QStringLiteral("1"), true, 0, 0),
                 std::out_of_range);
    EXPECT_EQ(lista, antes);
}

TEST(SortTXTFile, EmptyListIsLeftAlone) {
    OperadorRoteirizado operador;  // no message expected, not even for a bad field list
    QStringList lista;
    Sort_TXTFile(DelimitadorCampos, lista, QStringLiteral("-1"), true, 0, 0);
    Sort_TXTFileColunas(lista, QStringLiteral("1-3"), true);
    EXPECT_TRUE(lista.isEmpty());
}

TEST(SortTXTFileColunas, SortsByColumnsKeepingEqualLinesInOrder) {
    const QStringList linhas = textos({u"bbb1", u"aaa2", u"bbb0"});
    const struct { const char16_t* colunas; bool ascendente; QStringList entrada, esperado; } casos[] = {
        {u"1-3", true, linhas, textos({u"aaa2", u"bbb1", u"bbb0"})},
        {u"1-3", false, linhas, textos({u"bbb0", u"bbb1", u"aaa2"})},
        {u"4", true, linhas, textos({u"bbb0", u"bbb1", u"aaa2"})},
        {u"1-3;4", true, linhas, textos({u"aaa2", u"bbb0", u"bbb1"})},
        {u"0-1", true, linhas, textos({u"aaa2", u"bbb1", u"bbb0"})},
        {u"1", true, textos({u"B1", u"a2"}), textos({u"a2", u"B1"})},
        {u"1-3", true, textos({u"ab", u"a", u"abc"}), textos({u"a", u"ab", u"abc"})},
        {u"", true, linhas, linhas},
    };
    for (const auto& c : casos) {
        QStringList lista = c.entrada;
        Sort_TXTFileColunas(lista, QString::fromUtf16(c.colunas), c.ascendente);
        EXPECT_EQ(lista, c.esperado) << QString::fromUtf16(c.colunas).toStdString() << c.ascendente;
    }

    QStringList iguais;
    for (int i = 0; i < 12; ++i) iguais.append(QStringLiteral("x%1").arg(i));
    QStringList lista = iguais;
    Sort_TXTFileColunas(lista, QStringLiteral("1"), true);
    EXPECT_EQ(lista, iguais);
    Sort_TXTFileColunas(lista, QStringLiteral("1"), false);
    std::reverse(iguais.begin(), iguais.end());
    EXPECT_EQ(lista, iguais);
}
