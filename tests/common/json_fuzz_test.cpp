// Random and truncated answers: the readers give a result or their error, never a crash or a hang.
#include "common/json.h"

#include "common/erro.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Walks every level of a converted answer the way callers do, reading every key it meets.
void percorra(const QString& registro, int profundidade) {
    if (profundidade > 8) return;
    QStringList campos;
    SepareCamposNivel(registro, campos);
    // A few fields of each level are enough; reading every key of a long list is quadratic.
    for (const QString& campo : campos.mid(0, 20)) {
        QStringList partes;
        SepareCamposNivel(campo, partes);
        QString valor;
        LeiaValorRegistroJSON(campo, valor);
        if (!partes.isEmpty()) {
            try {
                LeiaChaveJSONOpcional(partes[0], campos, valor);
            } catch (const ErroSistema&) {
            }
        }
        if (partes.size() > 1) percorra(partes[1], profundidade + 1);
    }
}

void leia(const QString& json) {
    try {
        percorra(ConvertaJSON(json).join("\r\n"), 0);
    } catch (const ErroSistema&) {
    }
    QStringList lista;
    if (ConvertaJSONRetornoServidor(json, lista)) percorra(lista.join("\r\n"), 0);
}

const QString Resposta = QString::fromUtf8(
    R"({"status": "OK", "cliente": {"nome": "José, \"Zé\"", "cpf": null, "limites": [)"
    R"({"tipo": 1, "valor": 10.5}, {}, {"tipo": 2, "itens": [1, 2, {"x": "}"}]}]},)"
    R"( "mensagem": "a:b,c", "vazio": {}, "lista": [], "fim": true})");

}  // namespace

TEST(JSONFuzz, EveryTruncationOfAnAnswer) {
    for (qsizetype n = 0; n <= Resposta.size(); ++n) leia(Resposta.left(n));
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
    leia(QString(20000, '{') + QString(20000, '}'));
    leia(QString(20000, '['));
    leia("{" + QString("\"a\":{").repeated(5000) + "1" + QString(5000, '}'));
    leia("{\"l\":[" + QString("{\"a\":1},").repeated(5000) + "]}");
}
