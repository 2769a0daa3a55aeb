#include "common/campos.h"
#include "support/textos_teste.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using teste::s;

// Test texts in failure messages.

const QChar T = DelimitadorCampos;

// Test texts write the delimiter as "|", so the tables stay readable.
QString r(QString texto) { return texto.replace(u'|', T); }

QStringList lista(std::initializer_list<const char16_t*> itens) {
    QStringList l;
    for (const char16_t* i : itens) l.append(QString::fromUtf16(i));
    return l;
}

}  // namespace

TEST(Campos, ExtraiaProximoCampoTakesTheFirstFieldOff) {
    const struct { const char16_t* registro; const char16_t* campo; const char16_t* resto; } casos[] = {
        {u"|A||B|", u"A", u"|B|"},
        {u"|  A  ||B|", u"A", u"|B|"},
        {u"|\tA\x01||B|", u"A", u"|B|"},         // every character up to code 32 trimmed
        {u"|\u00A0A||B|", u"\u00A0A", u"|B|"},  // a hard blank is no control character
        {u"|Abc", u"", u"Abc"},                  // no closing delimiter
        {u"xx|A|", u"", u"A|"},                  // text before the first delimiter is lost
        {u"abc", u"", u"abc"},                   // no delimiter: record unchanged
        {u"", u"", u""},
        {u"||", u"", u""},
    };
    for (const auto& c : casos) {
        QString registro = r(QString::fromUtf16(c.registro));
        EXPECT_EQ(ExtraiaProximoCampo(T, registro), QString::fromUtf16(c.campo)) << s(c.registro);
        EXPECT_EQ(registro, r(QString::fromUtf16(c.resto))) << s(c.registro);
    }
}

TEST(Campos, SepareCamposReadsEveryField) {
    const struct { const char16_t* registro; QStringList campos; } casos[] = {
        {u"", lista({u""})},
        {u"semdelimitador", lista({u""})},
        {u"|A||B|", lista({u"A", u"B"})},
        {u"|A||||B|", lista({u"A", u"", u"B"})},
        {u"| João ||Ação|", lista({u"João", u"Ação"})},
        {u"|A|  ", lista({u"A"})},
        {u"xx|A|", lista({u"", u""})},
    };
    for (const auto& c : casos) {
        QStringList campos{QStringLiteral("lixo")};
        SepareCampos(T, r(QString::fromUtf16(c.registro)), campos);
        EXPECT_EQ(campos, c.campos) << s(c.registro);
    }
}

TEST(Campos, SepareCamposMinimoAndQuantidadePadAndLimit) {
    const struct { const char16_t* registro; int numero; bool minimo; QStringList campos; } casos[] = {
        {u"|A|", 3, true, lista({u"A", u"", u""})},
        {u"|A||B|", 1, true, lista({u"A", u"B"})},
        {u"", 2, true, lista({u"", u""})},
        {u"|A||B||C|", 2, false, lista({u"A", u"B"})},
        {u"|A|", 3, false, lista({u"A", u"", u""})},
        {u"|A||B|", 0, false, lista({u"A", u"B"})},
    };
    for (const auto& c : casos) {
        QStringList campos;
        if (c.minimo) SepareCamposMinimo(T, r(QString::fromUtf16(c.registro)), campos, c.numero);
        else SepareCamposQuantidade(T, r(QString::fromUtf16(c.registro)), campos, c.numero);
        EXPECT_EQ(campos, c.campos) << s(c.registro) << ' ' << c.numero;
    }
}

TEST(Campos, ReturnCampoGivesOneFieldOrNothing) {
    const struct { int numero; const char16_t* registro; const char16_t* campo; } casos[] = {
        {0, u"|A||B|", u"A"}, {1, u"|A||B|", u"B"}, {2, u"|A||B|", u""},
        {-1, u"|A||B|", u""}, {0, u"", u""}, {1, u"|A||||B|", u""}, {2, u"|A||||B|", u"B"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ReturnCampo(c.numero, T, r(QString::fromUtf16(c.registro))),
                  QString::fromUtf16(c.campo)) << c.numero << ' ' << s(c.registro);
}

TEST(Campos, JunteCamposWrapsEveryLineAndReadsBack) {
    EXPECT_EQ(JunteCamposDelimitados(T, lista({u"A", u"", u"B"})), r(QStringLiteral("|A||||B|")));
    EXPECT_EQ(JunteCamposDelimitados(T, {}), QString());
    EXPECT_EQ(JunteCamposDelimitadosLista(u';', lista({u"x", u"y"})), QStringLiteral(";x;;y;"));
    const QStringList campos = lista({u"Gasolina comum", u"", u"5,899", u"Ação"});
    QStringList lidos;
    SepareCampos(T, JunteCamposDelimitadosLista(T, campos), lidos);
    EXPECT_EQ(lidos, campos);
}

TEST(Campos, ProcureRegistroListaMatchesNumbersByValueAndTextsByOption) {
    const QStringList registros = {
        r(QStringLiteral("|1||JOAO||007|")),
        r(QStringLiteral("|2||Maria||1,50|")),
        r(QStringLiteral("|3||JOSE SILVA||abc|")),
        r(QStringLiteral("|4||X||0|")),
        r(QStringLiteral("|5||EAN||7891234567890|")),
        r(QStringLiteral("|6||EAN||7899999999999|")),
        r(QStringLiteral("|7||CNPJ||11222333000181|")),
        r(QStringLiteral("|8||CNPJ||99888777000166|")),
        r(QStringLiteral("|9||neg||-0012,300|")),
    };
    const struct {
        QList<int> indices;
        QStringList valores;
        int quantidade, opcoes, esperado;
    } casos[] = {
        {{2}, {"7"}, 1, 0, 0},                      // 007 is 7
        {{2}, {"1,5"}, 1, 0, 1},                    // 1,50 is 1,5
        {{2}, {"1.50"}, 1, 0, 1},
        {{2}, {"abc"}, 1, 0, 2},
        {{2}, {"xyz"}, 1, 0, -1},                   // a word is not the number 0
        {{2}, {"0"}, 1, 0, 3},
        {{2}, {"0"}, 1, ProcuraContem, 3},          // numbers ignore the options
        {{1}, {"maria"}, 1, 0, -1},
        {{1}, {"maria"}, 1, ProcuraMaiusculas, 1},
        {{1}, {"SILVA"}, 1, ProcuraContem, 2},
        {{1}, {"silva"}, 1, ProcuraContem, -1},
        {{1}, {"silva"}, 1, ProcuraMaiusculas | ProcuraContem, 2},
        {{0, 1}, {"2", "MARIA"}, 2, ProcuraMaiusculas, 1},
        {{0, 1}, {"2", "JOAO"}, 2, ProcuraMaiusculas, -1},
        {{0, 1}, {"2", "JOAO"}, 1, ProcuraMaiusculas, 1},  // only the first criterion counts
        {{5}, {""}, 1, 0, 0},                       // a field beyond the record is empty
        {{2}, {"7"}, 0, 0, -1},
        // Long codes are told apart digit by digit.
        {{2}, {"7899999999999"}, 1, 0, 5},
        {{2}, {"7891234567890"}, 1, 0, 4},
        {{2}, {"99888777000166"}, 1, 0, 7},
        {{2}, {"099888777000166"}, 1, 0, 7},
        {{2}, {"99888777000167"}, 1, 0, -1},
        {{2}, {"-12,3"}, 1, 0, 8},
        {{2}, {"12,3"}, 1, 0, -1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ProcureRegistroLista(registros, c.indices, c.valores, c.quantidade, c.opcoes),
                  c.esperado) << c.valores.join(',').toStdString() << ' ' << c.opcoes;
    EXPECT_EQ(ProcureRegistroLista({}, {0}, {"1"}, 1, 0), -1);
}

TEST(Campos, SeparatedTextsSplitInCapitals) {
    const struct { const char16_t* texto; QStringList maiusculo, semInicial; } casos[] = {
        {u"a;b;c", lista({u"A", u"B", u"C"}), lista({u"A", u"B", u"c"})},
        {u"a; b ;c;", lista({u"A", u"B", u"C"}), lista({u"A", u"B", u"C"})},
        {u";a;b;", lista({u"", u"A", u"B"}), lista({u"A", u"B"})},
        {u"a;b", lista({u"A", u"B"}), lista({u"A", u"b"})},
        {u"abc", lista({u"ABC"}), lista({u"", u"abc"})},
        {u"ação;x", lista({u"AÇÃO", u"X"}), lista({u"AÇÃO", u"x"})},
        {u"a;b;  ", lista({u"A", u"B", u""}), lista({u"A", u"B"})},
        {u"a; b", lista({u"A", u"B"}), lista({u"A", u" b"})},
        {u"", lista({u""}), lista({u""})},
    };
    for (const auto& c : casos) {
        QStringList partes;
        SepareTextoMaiusculo(u';', QString::fromUtf16(c.texto), partes);
        EXPECT_EQ(partes, c.maiusculo) << s(c.texto);
        SepareTextoSemDelimitadorInicial(u';', QString::fromUtf16(c.texto), partes);
        EXPECT_EQ(partes, c.semInicial) << s(c.texto);
    }
    EXPECT_EQ(ReturnCampoMaiusculo(1, u';', QStringLiteral("a;b")), QStringLiteral("B"));
    EXPECT_EQ(ReturnCampoMaiusculo(5, u';', QStringLiteral("a;b")), QString());
    EXPECT_EQ(ReturnCampoSimples(1, u';', QStringLiteral("a;b")), QStringLiteral("b"));
    EXPECT_EQ(ReturnCampoSimples(-1, u';', QStringLiteral("a;b")), QString());
}

TEST(Campos, SubstituaCampoRewritesTheWholeText) {
    const struct { int numero; const char* texto; bool ok; const char* resultado; } casos[] = {
        {1, "a;b;c", true, ";A;X;c;"},
        {0, ";A;X;c;", true, ";X;X;C;"},
        {0, "", false, ""},
        {3, "a;b;c", false, "a;b;c"},
        {-1, "a;b;c", false, "a;b;c"},
    };
    for (const auto& c : casos) {
        QString texto = QString::fromLatin1(c.texto);
        EXPECT_EQ(SubstituaCampo(c.numero, u';', texto, QStringLiteral("X")), c.ok) << s(c.texto);
        EXPECT_EQ(texto, QString::fromLatin1(c.resultado)) << s(c.texto);
    }
}

TEST(Campos, ProcureTextoCamposFindsTheFirstFieldOfTheList) {
    const struct { const char* lista; const char* texto; int posicao; } casos[] = {
        {"GAS;ALC;DIE", "ETANOL ALC", 8},
        {"ALC;GAS", "GASALC", 4},     // list order wins over the position in the text
        {"GAS;ALC", "XYZ", 0},
        {"X;;ABC", "..ABC", 3},       // an empty field stands for the rest of the list
        {"", "abc", 0},
        {"GAS", "", 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ProcureTextoCampos(QString::fromLatin1(c.lista), QString::fromLatin1(c.texto), u';'),
                  c.posicao) << c.lista << " in " << s(c.texto);
}

TEST(Campos, ReturnValorCorrespondenteFindsTheNameIgnoringCase) {
    const QStringList nomes = lista({u"Gasolina", u"Álcool", u"Diesel"});
    const QStringList valores = lista({u" g1 ", u"a1"});
    const struct { const char16_t* nome; const char16_t* valor; } casos[] = {
        {u"gasolina", u"G1"}, {u"ÁLCOOL", u"A1"}, {u"álcool", u"A1"},
        {u"alcool", u""},  // another letter, not another case
        {u"diesel", u""},  // no value for it
        {u"xx", u""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ReturnValorCorrespondente(nomes, valores, QString::fromUtf16(c.nome)),
                  QString::fromUtf16(c.valor)) << s(c.nome);
}

TEST(Campos, LineListSearches) {
    const QStringList linhas = lista({u"Abacate", u"banana", u"Ação"});
    const struct { const char16_t* texto; bool prefixo; int indice; } casos[] = {
        {u"ban", true, 1}, {u"NAN", false, 1}, {u"nan", true, -1}, {u"AÇ", true, 2},
        {u"ação", true, 2}, {u"", true, -1}, {u"", false, -1}, {u"x", false, -1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ProcureIndiceItem(linhas, QString::fromUtf16(c.texto), c.prefixo), c.indice)
            << s(c.texto);

    QString encontrada;
    EXPECT_TRUE(ProcureItemInicio(linhas, QStringLiteral("ba"), encontrada));
    EXPECT_EQ(encontrada, QStringLiteral("BANANA"));
    EXPECT_FALSE(ProcureItemInicio(linhas, QStringLiteral("x"), encontrada));

    const QStringList chaves = {QStringLiteral("  chave=Valor \t"), QStringLiteral("CHAVE=2")};
    EXPECT_EQ(ReturnRestoItemPrefixo(chaves, QStringLiteral("CHAVE=")), QStringLiteral("Valor"));
    EXPECT_EQ(ReturnRestoItemPrefixo(chaves, QStringLiteral("outra")), QString());
    EXPECT_EQ(ReturnIndiceItemPrefixo(chaves, QStringLiteral("CHAVE")), 1);
    EXPECT_EQ(ReturnIndiceItemPrefixo(chaves, QStringLiteral("chave")), 0);
    EXPECT_EQ(ReturnIndiceItemPrefixo(chaves, QStringLiteral("x")), -1);

    QStringList alvo{QStringLiteral("0")};
    AdicioneItensLista(linhas, alvo);
    EXPECT_EQ(alvo, QStringList{QStringLiteral("0")} + linhas);
}
