// Every step of the sorted writer and of the removal made to fail in turn: afterwards the file is
// either exactly as before (and the call says it failed) or exactly as intended, never with a
// record twice, one lost or one out of order.
#include "data/records/registros_ordenados.h"

#include "arquivo_teste.h"
#include "arquivos_falhos.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "support/estacao_temporaria.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

namespace {

Itens vinteComSequencias() {
    Itens itens;
    for (int i = 0; i < 20; ++i) itens.push_back({10 * (i / 2), i + 1});
    return itens;
}

struct Falha {
    const char* nome;
    bool rasgada;
    bool persistente;
};
// A step that fails once, and one whose failing write leaves garbage where it was writing.
constexpr Falha falhas[] = {{"a step fails", false, false}, {"a write is torn", true, false}};

int linhasDoLog() {
    const QByteArray b = leia(caminho(frmMain().PastaPrograma, "ZOZARUZAD.UVA"));
    return int(b.count("\r\n"));
}

}  // namespace

TEST(FalhasGravacao, SortedWriterLeavesTheFileWholeWhateverStepFails) {
    EstacaoTemporaria estacao;
    const QString arquivo = caminho(frmMain().PastaDados, "FALHAS.DAT");
    const Itens vinte = vinteComSequencias();
    const struct {
        const char* caso;
        std::optional<Itens> antes;  // none: the file is missing
        Item novo;
        int lugar;
    } casos[] = {
        {"middle, into a run", vinte, {40, 99}, 10},
        {"below every key", vinte, {-1, 99}, 0},
        {"equal to the last key", vinte, {90, 99}, 20},
        {"small file", comChaves({1, 3}), {2, 99}, 1},
        {"empty file", Itens{}, {5, 99}, 0},
        {"missing file", std::nullopt, {5, 99}, 0},
    };
    for (const auto& c : casos) {
        for (const Falha& f : falhas) {
            Itens esperado = c.antes.value_or(Itens{});
            esperado.insert(esperado.begin() + c.lugar, c.novo);
            for (int passo = 1;; ++passo) {
                SCOPED_TRACE(std::string(c.caso) + ", " + f.nome + ", step " + std::to_string(passo));
                QFile::remove(arquivo);
                if (c.antes) escreva(arquivo, bytesDe(*c.antes));
                const int logAntes = linhasDoLog();
                AcessoArquivosFalhos acesso;
                acesso.falharNoPasso = passo;
                acesso.escritaRasgada = f.rasgada;
                const uint8_t r = GraveRegistroOrdenado(arquivo, registroDe(c.novo), true);
                const bool alcancou = acesso.passos() >= passo;

                const QByteArray depois = leia(arquivo);
                const bool comoAntes = c.antes ? QFileInfo::exists(arquivo) &&
                                                     depois == bytesDe(*c.antes)
                                               : !QFileInfo::exists(arquivo);
                const bool comoEsperado = depois == bytesDe(esperado);
                EXPECT_TRUE(comoAntes || comoEsperado) << ::testing::PrintToString(itensDe(depois));
                if (r == ResultadoGravacao::Ok) {
                    EXPECT_TRUE(comoEsperado);
                }
                // A verification that cannot read back still leaves the record in place.
                if (comoEsperado && !comoAntes) {
                    EXPECT_TRUE(r == ResultadoGravacao::Ok || r == ResultadoGravacao::ErroVerificacao)
                        << int(r);
                }
                const int novasLinhas = linhasDoLog() - logAntes;
                EXPECT_EQ(novasLinhas % 4, 0);
                EXPECT_EQ(novasLinhas > 0, r != ResultadoGravacao::Ok);
                if (!alcancou) {
                    EXPECT_EQ(r, ResultadoGravacao::Ok);
                    break;
                }
            }
        }
    }
}

TEST(FalhasGravacao, RemovalLeavesTheFileWholeWhateverStepFails) {
    EstacaoTemporaria estacao;
    const QString arquivo = caminho(frmMain().PastaDados, "FALHAS.DAT");
    const Itens vinte = vinteComSequencias();
    const struct {
        const char* caso;
        Itens antes;
        int32_t posicao;
    } casos[] = {
        {"first of twenty", vinte, 0},
        {"middle of twenty", vinte, 9},
        {"last of twenty", vinte, 19},
        {"the only record", comChaves({7}), 0},
    };
    for (const auto& c : casos) {
        for (const Falha& f : falhas) {
            Itens esperado = c.antes;
            esperado.erase(esperado.begin() + c.posicao);
            for (int passo = 1;; ++passo) {
                SCOPED_TRACE(std::string(c.caso) + ", " + f.nome + ", step " + std::to_string(passo));
                escreva(arquivo, bytesDe(c.antes));
                AcessoArquivosFalhos acesso;
                acesso.falharNoPasso = passo;
                acesso.escritaRasgada = f.rasgada;
                const int8_t r = ExcluaRegistroPorPosicao(c.posicao, arquivo, RegTeste::Tamanho);
                const bool alcancou = acesso.passos() >= passo;

                const QByteArray depois = leia(arquivo);
                const bool comoAntes = depois == bytesDe(c.antes);
                const bool comoEsperado = esperado.empty() ? !QFileInfo::exists(arquivo)
                                                           : depois == bytesDe(esperado);
                EXPECT_EQ(r == 1 ? comoEsperado : comoAntes, true)
                    << int(r) << ' ' << ::testing::PrintToString(itensDe(depois));
                if (!alcancou) {
                    EXPECT_EQ(r, 1);
                    break;
                }
            }
        }
    }
}

TEST(FalhasGravacao, AFailedUndoIsLoggedToo) {
    EstacaoTemporaria estacao;
    const QString arquivo = caminho(frmMain().PastaDados, "FALHAS.DAT");
    int passos = 0;
    {
        escreva(arquivo, bytesDe(vinteComSequencias()));
        AcessoArquivosFalhos contagem;
        contagem.registrosPorBloco = 100;
        ASSERT_EQ(GraveRegistroOrdenado(arquivo, registroDe({40, 99}), true), ResultadoGravacao::Ok);
        passos = contagem.passos();
    }
    escreva(arquivo, bytesDe(vinteComSequencias()));
    AcessoArquivosFalhos acesso;
    acesso.registrosPorBloco = 100;
    acesso.falhaPersistente = true;
    // The block write that opens the place, the last step before the record's seek and write and
    // the verification's seek and read; from it on nothing works, the undo included.
    acesso.falharNoPasso = passos - 4;
    EXPECT_EQ(GraveRegistroOrdenado(arquivo, registroDe({40, 99}), true),
              ResultadoGravacao::ErroAberturaEspaco);
    const QString log = QString::fromLatin1(leia(caminho(frmMain().PastaPrograma, "ZOZARUZAD.UVA")));
    EXPECT_EQ(log.count("(Result = 5,"), 2);
    EXPECT_TRUE(log.contains("Erro ao desfazer a abertura de espa")) << log.toStdString();
    // The journal of the moved records stays, and the next opening puts them back.
    EXPECT_TRUE(QFileInfo::exists(arquivo + ".JRN"));
    acesso.falharNoPasso = 0;
    abraArquivoRegistros(arquivo, RegTeste::Tamanho).reset();
    EXPECT_EQ(itensDe(leia(arquivo)), vinteComSequencias());
    EXPECT_FALSE(QFileInfo::exists(arquivo + ".JRN"));
}
