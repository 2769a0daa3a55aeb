#include "common/texto.h"
#include "support/textos_teste.h"

#include "support/impressao.h"

#include <gtest/gtest.h>

namespace {

using teste::s;

}  // namespace

TEST(Brancos, TrimsBlankOnlyOrEveryControlCharacter) {
    const struct { QString texto, esquerda, direita, ambos; } casos[] = {
        {"  ", "", "", ""},
        {"a\t ", "a\t ", "a\t", "a"},
        {" \ta b \r\n", "\ta b \r\n", " \ta b \r\n", "a b"},
        {"", "", "", ""},
        {"\x01x\x1F", "\x01x\x1F", "\x01x\x1F", "x"},
        {"  a  ", "a  ", "  a", "a"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TireEspacosEsquerda(c.texto), c.esquerda) << s(c.texto);
        EXPECT_EQ(TireEspacosDireita(c.texto), c.direita) << s(c.texto);
        EXPECT_EQ(TireEspacos(c.texto), c.ambos) << s(c.texto);
    }
}

TEST(Brancos, RepeatedTextsAndBlanks) {
    EXPECT_EQ(ReplicateTexto("ab", 3), "ababab");
    EXPECT_EQ(ReplicateTexto("ab", 0), "");
    EXPECT_EQ(ReplicateTexto("ab", -1), "");
    EXPECT_EQ(ReplicateTexto("", 5), "");
    EXPECT_EQ(ReturnEspacos(0), "");
    EXPECT_EQ(ReturnEspacos(3), "   ");
    EXPECT_EQ(ReturnEspacos(255), QString(255, u' '));
    EXPECT_EQ(ReturnEspacos(-1), "");
}

TEST(Brancos, AlignmentCutsLongerTextsToTheirFirstCharacters) {
    const struct { QString texto; int largura; QString esquerda, direita, centro; } casos[] = {
        {"12", 5, "12   ", "   12", " 12  "},
        {"abcdef", 3, "abc", "abc", "abc"},
        {"ab", 5, "ab   ", "   ab", " ab  "},
        {"abcd", 5, "abcd ", " abcd", "abcd "},
        {"abc", 3, "abc", "abc", "abc"},
        {"", 3, "   ", "   ", "   "},
        {"abc", 0, "", "", ""},
        {"abc", -2, "", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(AlinheTextoEsquerda(c.texto, c.largura), c.esquerda) << s(c.texto) << c.largura;
        EXPECT_EQ(AlinheTextoDireita(c.texto, c.largura), c.direita) << s(c.texto) << c.largura;
        EXPECT_EQ(CentralizeTexto(c.texto, c.largura), c.centro) << s(c.texto) << c.largura;
    }
}

TEST(Brancos, TemMaisDeCincoCaracteres) {
    const struct { QString texto; bool mais; } casos[] = {
        {"abcdef", true}, {"abcde", false}, {"  abcde \t", false}, {"abc def", true}, {"", false},
    };
    for (const auto& c : casos) EXPECT_EQ(TemMaisDeCincoCaracteres(c.texto), c.mais) << s(c.texto);
}

TEST(Recortes, LastCharacters) {
    const struct { int quantidade; QString texto, esperado; } casos[] = {
        {3, "abcdef", "def"}, {10, "abc", "abc"}, {3, "abc", "abc"}, {0, "abc", ""}, {-1, "abc", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ReturnUltimosCaracteres(c.quantidade, c.texto), c.esperado) << c.quantidade;
        EXPECT_EQ(ReturnUltimosCaracteres2(c.quantidade, c.texto), c.esperado) << c.quantidade;
    }
}

TEST(Recortes, RecorteTextoTakesThePartOut) {
    const struct { QString texto; int posicao, quantidade; QString parte, resto; } casos[] = {
        {"abcdef", 2, 3, "bcd", "aef"},
        {"abc", 3, 5, "c", "ab"},
        {"abc", 1, 3, "abc", ""},
        {"abc", 4, 1, "", "abc"},
        {"abc", 0, 2, "", "abc"},
        {"abc", 1, 0, "", "abc"},
    };
    for (const auto& c : casos) {
        QString texto = c.texto;
        EXPECT_EQ(RecorteTexto(texto, c.posicao, c.quantidade), c.parte) << c.posicao << " " << c.quantidade;
        EXPECT_EQ(texto, c.resto) << c.posicao << " " << c.quantidade;
    }
}

TEST(Recortes, InvertaTexto) {
    EXPECT_EQ(InvertaTexto("abc"), "cba");
    EXPECT_EQ(InvertaTexto(""), "");
    EXPECT_EQ(InvertaTexto("ação"), "oãça");
}

TEST(Buscas, Positions) {
    const struct { QString parte, texto; int ultima; } casos[] = {
        {"/", "01/02/2024", 6}, {"", "abc", 0}, {"a", "", 0}, {"x", "abc", 0}, {"ab", "abab", 3},
    };
    for (const auto& c : casos) EXPECT_EQ(UltimaPosicao(c.parte, c.texto), c.ultima) << s(c.parte) << s(c.texto);
    EXPECT_EQ(UltimoEspaco("a b c"), 4);
    EXPECT_EQ(UltimoEspaco("abc"), 0);
    EXPECT_EQ(UltimoEspaco(""), 0);
}

TEST(Buscas, CountsOverlappingOccurrences) {
    const struct { QString parte, texto; int total; } casos[] = {
        {"aa", "aaaa", 3}, {"aa", "aaa", 2}, {"", "abc", 0}, {"abcd", "abc", 0}, {"b", "abcb", 2}, {"x", "", 0},
    };
    for (const auto& c : casos) EXPECT_EQ(ContaOcorrencias(c.parte, c.texto), c.total) << s(c.parte) << s(c.texto);
    EXPECT_EQ(ReturnQuantidadePares(u'|', "a|b|c|"), 1);
    EXPECT_EQ(ReturnQuantidadePares(u'|', "||||"), 2);
    EXPECT_EQ(ReturnQuantidadePares(u'x', ""), 0);
}

TEST(Buscas, ReturnTextoEntre) {
    const struct { QString texto, inicio, fim, esperado; } casos[] = {
        {"x=<a>", "<", ">", "a"},
        {"x=<a", "<", ">", ""},
        {"x=a>", "<", ">", ""},
        {"<a><b>", "<", ">", "a"},
        {">a<b>", "<", ">", "b"},  // the end marker is looked for after the start marker
        {"[[x]]", "[[", "]]", "x"},
        {"<>", "<", ">", ""},
        {"abc", "", "c", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ReturnTextoEntre(c.texto, c.inicio, c.fim), c.esperado) << s(c.texto);
}

TEST(Buscas, ReturnPalavraAposPonto) {
    const struct { QString texto, esperado; } casos[] = {
        {"1. ABC DEF", "ABC"}, {"ABC DEF", "ABC"}, {" ABC", "ABC"}, {"a.b.c", "b.c"}, {"1.", ""}, {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(ReturnPalavraAposPonto(c.texto), c.esperado) << s(c.texto);
}

TEST(Remocoes, RemovaTextoRemovesWhatRemovalsCreate) {
    const struct { QString parte, texto, esperado; } casos[] = {
        {"ab", "aabb", ""},     {"", "abc", "abc"}, {"x", "axbxc", "abc"},
        {"ab", "cd", "cd"},     {"aa", "aaa", "a"}, {"ab", "xaabbyab", "xy"},
    };
    for (const auto& c : casos) EXPECT_EQ(RemovaTexto(c.parte, c.texto), c.esperado) << s(c.parte) << s(c.texto);
}

TEST(Remocoes, CharacterSets) {
    EXPECT_EQ(RemovaCaracteres(".-", "1.2-3"), "123");
    EXPECT_EQ(RemovaCaracteres("", "abc"), "abc");
    EXPECT_EQ(RemovaAspas("a'b`c\"d~e\u00B4f"), "abcdef");
    EXPECT_EQ(TireQuebrasLinha("a\r\nb\nc\r"), "abc");
    EXPECT_EQ(TireMascara("(11) 9876-5432"), "11 98765432");
    EXPECT_EQ(TireMascara("12.345.678/0001-90"), "12345678000190");
}

TEST(Remocoes, SubstituaTexto) {
    const struct { QString texto, antigo, novo, repetido, seguro; } casos[] = {
        {"aab", "ab", "b", "b", "ab"},
        {"abc", "b", "b", "abc", "abc"},
        {"abc", "", "x", "abc", "abc"},
        {"a.b.c", ".", "..", "a..b..c", "a..b..c"},  // the new text holds the old one: still ends
        {"aaaa", "aa", "a", "a", "aa"},
        {"xyz", "y", "", "xz", "xz"},
        {"ab ab", "ab", "ba", "ba ba", "ba ba"},
        {"", "a", "b", "", ""},
        {"aab", "ab", "ba", "baa", "aba"},           // not shorter, and it ends by itself
        {"aaaabbbb", "ab", "ba", "bbbbaaaa", "aaababbb"},
        // New occurrences across the inserted text for ever: replaced once instead.
        {"aab", "ab", "bbaa", "abbaa", "abbaa"},
        {"bba", "ba", "aabb", "baabb", "baabb"},
        {"aaba", "aba", "baab", "abaab", "abaab"},
        {"bbab", "bab", "abba", "babba", "babba"},
    };
    for (const auto& c : casos) {
        QString repetido = c.texto, seguro = c.texto;
        EXPECT_TRUE(SubstituaTexto(repetido, c.antigo, c.novo));
        EXPECT_EQ(repetido, c.repetido) << s(c.texto) << " " << s(c.antigo) << " " << s(c.novo);
        EXPECT_TRUE(SubstituaTextoSeguro(seguro, c.antigo, c.novo));
        EXPECT_EQ(seguro, c.seguro) << s(c.texto) << " " << s(c.antigo) << " " << s(c.novo);
    }
}

TEST(Remocoes, ApliqueMascara) {
    const struct { QString mascara, valor, esperado; } casos[] = {
        {"00/00/0000", "25122024", "25/12/2024"},
        {"000.000.000-00", "9876543", "987.654.3"},
        {"000.000.000-00", "987654", "987.654"},  // no separator left hanging
        {"000.000.000-00", "12345678901", "123.456.789-01"},
        {"000.000.000-00", "123456789012345", "123.456.789-01"},
        {"00/00", "12/345", "12/34"},
        {"(00) 0000-0000", "11", "(11)"},
        {"00/00", "", ""},
        {"00/00", "ab", "ab"},
        {"", "123", "123"},
        {"  ", "123", "123"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ApliqueMascara(c.mascara, c.valor), c.esperado) << s(c.mascara) << " " << s(c.valor);
}

TEST(Remocoes, QuebreTextoLinhas) {
    const struct { QString texto; int largura; QStringList linhas; } casos[] = {
        {"aaa bbb ccc", 5, {"aaa ", "bbb ", "ccc"}},
        {"abcdefgh xy", 5, {"abcdefgh xy"}},
        {"aaa bbbbbbb cc", 5, {"aaa ", "bbbbbbb cc"}},
        {"abc", 5, {"abc"}},
        {"", 5, {""}},
        {"ab  cd", 3, {"ab ", " cd"}},
        {"abc def", 0, {"abc def"}},
    };
    for (const auto& c : casos) {
        QStringList lista{"antes"};  // the list is not cleared
        QuebreTextoLinhas(c.texto, c.largura, lista);
        EXPECT_EQ(lista, QStringList{"antes"} + c.linhas) << s(c.texto) << " " << c.largura;
    }
}

TEST(Remocoes, ReturnIniciais) {
    const struct { QString nome, iniciais; } casos[] = {
        {"JOAO DA SILVA DOS SANTOS", "JSS"},
        {"ANA DE SOUZA", "AS"},
        {"  MARIA  DAS DORES ", "MD"},
        {"Maria das Dores", "MdD"},  // the particles are compared as written
        {"LAS VEGAS", "V"},
        {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(ReturnIniciais(c.nome), c.iniciais) << s(c.nome);
}

TEST(Acentos, OnlyTheListedLettersAreMapped) {
    const struct { QString texto, maiusculo, minusculo, semAcentos, maiusculoSemAcentos; } casos[] = {
        {"ação û", "AÇÃO û", "ação û", "acao u", "ACAO U"},
        {"ÀÕÉ", "ÀÕÉ", "ÀÕé", "AOE", "ÀOE"},
        {"àüèê", "ÀÜèÊ", "àüèê", "auèe", "àüèê"},
        {"ÈËÌÏÄÖÙ", "ÈËÌÏÄÖÙ", "ÈËÌÏÄÖÙ", "ÈËÌÏÄÖÙ", "EEIIAOU"},
        {"José", "JOSÉ", "josé", "Jose", "JOSE"},
        {"áíóúÁÍÓÚ", "ÁÍÓÚÁÍÓÚ", "áíóúáíóú", "aiouAIOU", "AIOUAIOU"},
        {"abcXYZ123", "ABCXYZ123", "abcxyz123", "abcXYZ123", "ABCXYZ123"},
        {"€ÿñ", "€ÿñ", "€ÿñ", "€ÿñ", "€ÿñ"},
        {"", "", "", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(UpperCaseAcentuado(c.texto), c.maiusculo) << s(c.texto);
        EXPECT_EQ(LowerCaseAcentuado(c.texto), c.minusculo) << s(c.texto);
        EXPECT_EQ(TireAcentos(c.texto), c.semAcentos) << s(c.texto);
        EXPECT_EQ(UpperCaseSemAcentos(c.texto), c.maiusculoSemAcentos) << s(c.texto);
    }
}

TEST(Acentos, Capitals) {
    EXPECT_EQ(CaractereMaiusculo(u'ç'), QChar(u'Ç'));
    EXPECT_EQ(CaractereMaiusculo(u'a'), QChar(u'A'));
    EXPECT_EQ(CaractereMaiusculo(u'û'), QChar(u'û'));
    EXPECT_EQ(CaractereMaiusculo(u'1'), QChar(u'1'));

    const struct { QString texto, primeira; } primeiras[] = {
        {"édson", "Edson"}, {"", ""}, {"ana", "Ana"}, {"àb", "àb"}, {"1a", "1a"},
    };
    for (const auto& c : primeiras) EXPECT_EQ(PrimeiraLetraMaiuscula(c.texto), c.primeira) << s(c.texto);

    const struct { QString nome, esperado; } nomes[] = {
        {"JOSÉ DA SILVA", "José Da Silva"},
        {"Ana e", "Ana E"},
        {"  maria  ÀNGELA", "  Maria  Àngela"},
        {"ÇÃO", "Ção"},
        {"", ""},
    };
    for (const auto& c : nomes) EXPECT_EQ(PrimeirasMaiusculas(c.nome), c.esperado) << s(c.nome);
}

TEST(Filtros, CharacterClasses) {
    const struct { QString texto, digitos, letras, numericos; } casos[] = {
        {"R$ 1.234,56-x", "123456", "R x", "1.234,56-"},
        {"ação 1", "1", "ao ", "1"},
        {"", "", "", ""},
        {"\t9", "9", "", "9"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ReturnSoDigitos(c.texto), c.digitos) << s(c.texto);
        EXPECT_EQ(ReturnSoLetras(c.texto), c.letras) << s(c.texto);
        EXPECT_EQ(ReturnSoCaracteresNumericos(c.texto), c.numericos) << s(c.texto);
    }
    const struct { QString texto; bool passa; } maiusculas[] = {
        {"", true}, {"AB1", true}, {"Ab1", false}, {"A B", false}, {"Ç", false},
    };
    for (const auto& c : maiusculas) EXPECT_EQ(SoLetrasMaiusculasDigitos(c.texto), c.passa) << s(c.texto);
}

TEST(Filtros, InvalidCharactersAreControlsAndTheTopOfTheCodePage) {
    const struct { QString texto; bool invalido; } casos[] = {
        {"aþb", false},
        {"a\tb", true},
        {"ú", true},  // code 250
        {"ÿ", true},
        {"÷", false},  // code 247
        {"ø", true},   // code 248
        {"€", false},
        {"", false},
        {"\x1F", true},
        {" ", false},
        {QString("\u4E2D"), true},  // no Windows-1252 character at all
    };
    for (const auto& c : casos) EXPECT_EQ(TemCaracteresInvalidos(c.texto), c.invalido) << s(c.texto);
    EXPECT_EQ(TireCaracteresInvalidos("a\tþ\x01ú b"), "aþ b");
    EXPECT_EQ(TireCaracteresInvalidos("abc"), "abc");
}

TEST(Filtros, SmallChecks) {
    const struct { QString texto; bool inicia; } casos[] = {
        {"77123456", true}, {"771234567890", true}, {"7712345", false}, {"78123456", false}, {"771234567", false},
    };
    for (const auto& c : casos) EXPECT_EQ(IniciaCom77(c.texto), c.inicia) << s(c.texto);
    EXPECT_EQ(BoolToTF(true), "T");
    EXPECT_EQ(BoolToTF(false), "F");
    const struct { QString texto; bool valor; } tf[] = {
        {"T", true}, {"t", true}, {"True", true}, {"F", false}, {"", false}, {" T", false}, {"x", false},
    };
    for (const auto& c : tf) EXPECT_EQ(TFToBool(c.texto), c.valor) << s(c.texto);
}

TEST(Aleatorios, LettersStopBeforeZAndDigitsAreDigits) {
    EXPECT_EQ(ReturnLetrasAleatorias(0), "");
    EXPECT_EQ(ReturnDigitosAleatorios(-1), "");
    const QString letras = ReturnLetrasAleatorias(2000);
    ASSERT_EQ(letras.size(), 2000);
    for (QChar c : letras) ASSERT_TRUE(c >= u'A' && c <= u'Y') << s(QString(c));
    const QString digitos = ReturnDigitosAleatorios(500);
    ASSERT_EQ(digitos.size(), 500);
    for (QChar c : digitos) ASSERT_TRUE(c >= u'0' && c <= u'9') << s(QString(c));
}

TEST(Vetores, TextToBufferClearsThenCopiesUpToTheLastIndex) {
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    TextoToVetorCaracteres("ABC", buffer, 5);
    EXPECT_EQ(QByteArray(buffer, 8), QByteArray("ABC\0\0\0xx", 8));

    std::fill(std::begin(buffer), std::end(buffer), 'x');
    TextoToVetorCaracteres("ABCDEFGH", buffer, 3);
    EXPECT_EQ(QByteArray(buffer, 8), QByteArray("ABCDxxxx", 8));

    std::fill(std::begin(buffer), std::end(buffer), 'x');
    TextoToVetorCaracteres("ação", buffer, 4);
    EXPECT_EQ(QByteArray(buffer, 8), QByteArray("a\xE7\xE3o\0xxx", 8));
}

TEST(Vetores, BufferToTextSkipsIndexZero) {
    const char buffer[] = "\xFE\xFD\xFC" "ABC";
    const struct { int ultimo, quantidade; QString esperado; } casos[] = {
        {5, 0, "ýüABC"}, {5, 2, "ýü"}, {5, 10, "ýüABC"}, {3, 0, "ýüA"}, {0, 0, ""}, {5, -1, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(VetorCaracteresToTexto(buffer, c.ultimo, c.quantidade), c.esperado) << c.ultimo << " " << c.quantidade;
}
