// Random and truncated answers: the readers give a result of their documented shape or their own
// error, never a crash or a hang.
#include "common/json.h"

#include "common/codec.h"
#include "common/erro.h"

#include <gtest/gtest.h>

#include <random>

namespace {

QChar d(int nivel) { return Codec::deByte(static_cast<unsigned char>(254 - nivel)); }

QStringList camposDe(const QString& registro) {
    QStringList lista;
    SepareCamposNivel(registro, lista);
    return lista;
}

// A converted answer is empty or a whole top record: it opens with the top level's delimiter and
// its last line is that delimiter alone.
void confiraRegistroInteiro(const QStringList& linhas) {
    if (linhas.isEmpty()) return;
    EXPECT_TRUE(linhas.first().startsWith(d(0))) << linhas.first().left(40).toStdString();
    EXPECT_EQ(linhas.last(), QString(d(0)));
}

// Walks every level of a converted answer the way callers do, reading every key it meets; a
// reader fails only with its own message.
void percorra(const QString& registro, int profundidade) {
    if (profundidade > 8) return;
    const QStringList campos = camposDe(registro);
    // A few fields of each level are enough; reading every key of a long list is quadratic.
    for (const QString& campo : campos.mid(0, 20)) {
        const QStringList partes = camposDe(campo);
        QString valor;
        EXPECT_TRUE(LeiaValorRegistroJSON(campo, valor));
        if (!partes.isEmpty()) {
            try {
                LeiaChaveJSONOpcional(partes[0], campos, valor);
            } catch (const ErroSistema& e) {
                EXPECT_TRUE(e.mensagem().startsWith("Falha ao ler valor da chave: ")) << e.mensagem().toStdString();
            }
        }
        if (partes.size() > 1) percorra(partes[1], profundidade + 1);
    }
}

// Both converters on one text: a result of the documented shape or the documented failure.
// Answers the new converter's result (empty when it failed).
QStringList leia(const QString& json) {
    QStringList resultado;
    try {
        resultado = ConvertaJSON(json);
        confiraRegistroInteiro(resultado);
    } catch (const ErroSistema& e) {
        EXPECT_TRUE(e.mensagem().startsWith(QString::fromUtf8("Falha ao converter JSON para o formato Pemu Sistemas: ")))
            << e.mensagem().toStdString();
        resultado.clear();
    }
    percorra(resultado.join("\r\n"), 0);
    QStringList lista;
    if (ConvertaJSONRetornoServidor(json, lista)) {
        confiraRegistroInteiro(lista);
        percorra(lista.join("\r\n"), 0);
    } else {
        EXPECT_EQ(lista, QStringList{"Erro ao ler retorno do servidor!"});
    }
    return resultado;
}

const QString Resposta = QString::fromUtf8(
    R"({"status": "OK", "cliente": {"nome": "José, \"Zé\"", "cpf": null, "limites": [)"
    R"({"tipo": 1, "valor": 10.5}, {}, {"tipo": 2, "itens": [1, 2, {"x": "}"}]}]},)"
    R"( "mensagem": "a:b,c", "vazio": {}, "lista": [], "fim": true})");

}  // namespace

TEST(JSONFuzz, EveryTruncationOfAnAnswer) {
    // Once the second member has begun, every cut of the rest still reads the first.
    const QString primeiro = R"("status": "OK", ")";
    for (qsizetype n = 0; n <= Resposta.size(); ++n) {
        SCOPED_TRACE(Resposta.left(n).toStdString());
        const QStringList resultado = leia(Resposta.left(n));
        if (Resposta.left(n).contains(primeiro)) {
            QString status;
            LeiaChaveJSON("status", camposDe(resultado.join("\r\n")), status);
            EXPECT_EQ(status, "OK");
        }
    }
    for (qsizetype n = 0; n <= Resposta.size(); ++n) leia(Resposta.mid(n));
}

TEST(JSONFuzz, RandomTextOfJSONCharacters) {
    const QString alfabeto = QString::fromUtf8("{}[]:,\"\\ \r\naZ1.-þýü\t");
    std::mt19937 gerador(20240611);
    std::uniform_int_distribution<int> tamanho(0, 300);
    std::uniform_int_distribution<int> letra(0, int(alfabeto.size()) - 1);
    for (int i = 0; i < 2000; ++i) {
        QString texto;
        const int n = tamanho(gerador);
        for (int k = 0; k < n; ++k) texto += alfabeto[letra(gerador)];
        leia(texto);
    }
}

TEST(JSONFuzz, MutationsOfAnAnswer) {
    std::mt19937 gerador(7);
    std::uniform_int_distribution<int> posicao(0, int(Resposta.size()) - 1);
    const QString trocas = QString::fromUtf8("{}[]:,\" ");
    std::uniform_int_distribution<int> troca(0, int(trocas.size()) - 1);
    for (int i = 0; i < 1000; ++i) {
        QString texto = Resposta;
        for (int k = 0; k < 3; ++k) texto[posicao(gerador)] = trocas[troca(gerador)];
        leia(texto);
    }
}

TEST(JSONFuzz, DeepAndLongInputs) {
    // Braces alone and brackets alone hold no member.
    EXPECT_TRUE(leia(QString(20000, '{') + QString(20000, '}')).isEmpty());
    EXPECT_TRUE(leia(QString(20000, '[')).isEmpty());
    // Objects nested past the delimiters there are: refused, not misread.
    try {
        ConvertaJSON("{" + QString("\"a\":{").repeated(5000) + "1" + QString(5000, '}'));
        ADD_FAILURE() << "a too deep answer was read";
    } catch (const ErroSistema& e) {
        EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8("Níveis de JSON acima do limite"))) << e.mensagem().toStdString();
    }
    // A long list keeps every element.
    const QStringList membros =
        camposDe(leia("{\"l\":[" + QString("{\"a\":1},").repeated(5000) + "]}").join("\r\n"));
    ASSERT_EQ(membros.size(), 1);
    const QStringList chaveValor = camposDe(membros[0]);
    ASSERT_EQ(chaveValor.size(), 2);
    EXPECT_EQ(chaveValor[0], "\"L\"");
    EXPECT_EQ(camposDe(chaveValor[1]).size(), 5000);
}
