#include "data/records/chave_texto.h"

#include "arquivo_teste.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "data/records/layout.h"
#include "support/estacao_temporaria.h"

#include <gtest/gtest.h>

namespace {

// A name index entry: the name, its first letter stored in capitals without accent, and the
// number of the record it points to.
struct LayoutNome {
    static constexpr int Tamanho = 24;
    static constexpr CampoRegistro Campos[] = {
        {"NOME", 0, campo::Texto(19)},
        {"INDICE", 20, campo::Int32},
    };
};
using RegNome = Registro<LayoutNome>;

// Stands in for the order of the program's sorted lists: case ignored.
int comparaSemCaixa(const QString& a, const QString& b) {
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QStringList nomesDe(const QByteArray& b) {
    QStringList nomes;
    for (qsizetype p = 0; p + RegNome::Tamanho <= b.size(); p += RegNome::Tamanho)
        nomes << RegNome::deBytes(b.mid(p, RegNome::Tamanho)).leia<"NOME">();
    return nomes;
}

uint8_t insira(const QString& arquivo, const QString& nome, int indice) {
    RegNome r;
    r.grave<"NOME">(nome);
    r.grave<"INDICE">(indice);
    return GraveRegistroOrdenadoTexto(arquivo, r.dados(), RegNome::Tamanho, comparaSemCaixa);
}

}  // namespace

TEST(ChaveTexto, CharacterRanks) {
    const struct {
        char16_t c;
        uint16_t ordem;
    } casos[] = {
        {u'\0', 0},  {u'-', 1},   {u' ', 2},   {u'!', 3},   {u'&', 8},   {u'(', 9},
        {u'/', 14},  {u':', 15},  {u'@', 18},  {u'[', 19},  {u'`', 24},  {u'{', 25},
        {u'~', 28},  {u'+', 29},  {u'>', 32},  {u'0', 33},  {u'9', 42},  {u'A', 43},
        {u'a', 43},  {u'á', 43},  {u'Ã', 43},  {u'b', 46},  {u'ç', 48},  {u'É', 52},
        {u'n', 69},  {u'o', 71},  {u'z', 94},  {u'\'', 339}, {u'\x01', 301}, {u'\x7F', 427},
        {u'à', 300 + 0xE0}, {u'ü', 300 + 0xFC},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ReturnOrdemCaractere(QChar(c.c)), c.ordem) << int(c.c);
}

TEST(ChaveTexto, EntriesStandByFirstCharacterThenByTheListOrder) {
    EstacaoTemporaria estacao;
    const QString arquivo = caminho(frmMain().PastaDados, "NOMES.IDX");
    // Inserted in this order; each one's place follows the rule.
    const QStringList entrada = {"Maria", "Ana", "ana clara", "Bruno", "-Traco", "Zeca", "àgua",
                                 "Zebra", "Anabela", "1A", "Maria"};
    int indice = 0;
    for (const QString& n : entrada) EXPECT_EQ(insira(arquivo, n, ++indice), 0) << n.toStdString();
    EXPECT_EQ(nomesDe(leia(arquivo)),
              QStringList({"-Traco", "1A", "Ana", "ana clara", "Anabela", "Bruno", "Maria", "Maria",
                           "Zebra", "Zeca", "àgua"}));
}

TEST(ChaveTexto, LookupFindsTheFirstEntryOfTheLetter) {
    EstacaoTemporaria estacao;
    const QString arquivo = caminho(frmMain().PastaDados, "NOMES.IDX");
    escreva(arquivo, {});
    auto vazio = abraArquivoRegistros(arquivo, RegNome::Tamanho);
    RegNome r;
    EXPECT_EQ(BusqueRegistroPorLetra(*vazio, "Carlos", r.dados()), -1);
    vazio.reset();

    QStringList nomes;
    for (const char* n : {"Ana", "Beto", "Bia", "Carla", "Carlos", "Celia", "Dora", "Edu", "Eva",
                          "Fabio", "Gil", "Hugo"})
        nomes << n;
    for (int i = 0; i < nomes.size(); ++i) insira(arquivo, nomes[i], i);
    auto a = abraArquivoRegistros(arquivo, RegNome::Tamanho);
    const struct {
        QString texto;
        int32_t esperado;
    } casos[] = {{"carlos", 3}, {"Ágata", 0}, {"hugo", 11}, {"édson", 7}, {"Zé", -1}, {"", -1}};
    for (const auto& c : casos) {
        EXPECT_EQ(BusqueRegistroPorLetra(*a, c.texto, r.dados()), c.esperado) << c.texto.toStdString();
        if (c.esperado >= 0) {
            EXPECT_EQ(r.leia<"NOME">(), nomes[c.esperado]);
        }
    }
}
