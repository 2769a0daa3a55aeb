#include "data/records/registros_ordenados.h"

#include "arquivo_teste.h"
#include "arquivos_falhos.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "support/espera_teste.h"
#include "support/estacao_temporaria.h"
#include "data/records/arquivo_registros.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

class RegistrosOrdenados : public ::testing::Test {
protected:
    RegistrosOrdenados() : relogio_(QDateTime(QDate(2026, 12, 5), QTime(14, 3, 9))) {
        instaleRelogio(&relogio_);
        nomeAnterior_ = frmMain().NomeMaquina;
        frmMain().NomeMaquina = "caixa-ação";
        arquivo_ = caminho(frmMain().PastaDados, "Teste.dat");
    }
    ~RegistrosOrdenados() override {
        instaleRelogio(nullptr);
        frmMain().NomeMaquina = nomeAnterior_;
    }

    uint8_t grave(Item i, bool criar = true) {
        return GraveRegistroOrdenado(arquivo_, registroDe(i), criar);
    }
    QStringList linhasLog() const {
        const QString texto = Codec::deWin1252(leia(caminho(frmMain().PastaPrograma, "ZOZARUZAD.UVA")));
        QStringList linhas = texto.split("\r\n");
        if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
        return linhas;
    }

    EstacaoTemporaria estacao_;
    RelogioFixo relogio_;
    QString nomeAnterior_;
    QString arquivo_;
};

Itens insira(Itens itens, int lugar, Item novo) {
    itens.insert(itens.begin() + lugar, novo);
    return itens;
}

// The reference answers, straight from the items.
int32_t primeiroCom(const Itens& itens, int32_t chave) {
    for (size_t i = 0; i < itens.size(); ++i)
        if (itens[i].chave == chave) return int32_t(i);
    return -1;
}
int32_t lugarDepois(const Itens& itens, int32_t chave) {
    return int32_t(std::upper_bound(itens.begin(), itens.end(), chave,
                                    [](int32_t k, const Item& i) { return k < i.chave; }) -
                   itens.begin());
}

Itens emSequencias(int n, int porChave) {
    Itens itens;
    for (int i = 0; i < n; ++i) itens.push_back({(i / porChave) * 2, i + 1});
    return itens;
}

}  // namespace

TEST_F(RegistrosOrdenados, InsertsEachRecordAfterTheLastEqualKey) {
    Itens doze;
    for (int i = 1; i <= 12; ++i) doze.push_back({i * 10, i});
    const struct {
        const char* caso;
        Itens antes;
        Item novo;
        int lugar;
    } casos[] = {
        {"empty existing file", {}, {5, 99}, 0},
        {"below every key", comChaves({3, 5, 7}), {1, 99}, 0},
        {"equal keys: after the last of them", comChaves({3, 5, 5, 7}), {5, 99}, 3},
        {"equal to the last key: appended", comChaves({3, 5, 5}), {5, 99}, 3},
        {"above every key: appended", comChaves({3, 5}), {9, 99}, 2},
        {"negative keys", comChaves({-10, -5, 0, 5}), {-7, 99}, 1},
        {"middle of a halved file", doze, {65, 99}, 6},
        {"run at the start of a halved file", comChaves({5, 5, 5, 10, 11, 12, 13, 14, 15, 16, 17}),
         {5, 99}, 3},
        {"run at the end of a halved file", comChaves({1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9}), {9, 99}, 11},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        escreva(arquivo_, bytesDe(c.antes));
        EXPECT_EQ(grave(c.novo), ResultadoGravacao::Ok);
        EXPECT_EQ(itensDe(leia(arquivo_)), insira(c.antes, c.lugar, c.novo));
        EXPECT_EQ(leia(arquivo_).size() % RegTeste::Tamanho, 0);
    }
    EXPECT_TRUE(linhasLog().isEmpty());
}

TEST_F(RegistrosOrdenados, SearchAfterInsertingAnEqualKeyFindsTheFirstOfTheRun) {
    escreva(arquivo_, bytesDe(comChaves({1, 4, 4, 8, 9, 10, 11, 12, 13, 14, 15})));
    ASSERT_EQ(grave({4, 99}), ResultadoGravacao::Ok);
    auto a = abraArquivoRegistros(arquivo_, RegTeste::Tamanho);
    RegTeste r;
    EXPECT_EQ(BusqueRegistroPorChave(*a, 4, r), 1);
    EXPECT_EQ(r.leia<"SERIE">(), 2);
}

TEST_F(RegistrosOrdenados, MissingFileIsCreatedOnlyWhenAllowed) {
    EXPECT_EQ(grave({7, 1}, false), ResultadoGravacao::CriacaoNegada);
    EXPECT_FALSE(QFileInfo::exists(arquivo_));
    EXPECT_EQ(linhasLog(),
              QStringList({"CAIXA-AÇÃO 05/12/2026 14:03:09", "   " + arquivo_.toUpper(),
                           "   (Result = 10, PosicaoDeGravacao = 0) Arquivo NAO encontrado. REWRITE "
                           "negado via parametro \"RewriteNotAllowed\"",
                           " "}));

    EXPECT_EQ(grave({7, 1}, true), ResultadoGravacao::Ok);
    EXPECT_EQ(itensDe(leia(arquivo_)), Itens({{7, 1}}));
    EXPECT_EQ(linhasLog().size(), 4);
}

TEST_F(RegistrosOrdenados, FileThatCannotBeOpenedIsNeverRecreated) {
    const QByteArray antes = bytesDe(comChaves({1, 2, 3}));
    escreva(arquivo_, antes);
    AcessoArquivosFalhos acesso;
    acesso.arquivoInacessivel = true;
    EXPECT_EQ(grave({2, 9}, true), ResultadoGravacao::ErroCriacao);
    EXPECT_EQ(grave({2, 9}, false), ResultadoGravacao::CriacaoNegada);
    EXPECT_EQ(leia(arquivo_), antes);
    const QStringList log = linhasLog();
    ASSERT_EQ(log.size(), 8);
    EXPECT_EQ(log[2], "   (Result = 1, PosicaoDeGravacao = 0) Arquivo existente NAO pode ser aberto. "
                      "REWRITE negado para preservar os registros");
}

TEST_F(RegistrosOrdenados, FailedAppendToAnEmptyFileLogsTheEndOfFile) {
    escreva(arquivo_, {});
    AcessoArquivosFalhos acesso;
    acesso.falharNoPasso = 5;  // open, seek 0, read 0 (empty), size, then the seek to append
    EXPECT_EQ(grave({3, 1}), ResultadoGravacao::ErroPosicionamento);
    EXPECT_EQ(linhasLog().value(2),
              "   (Result = 4, PosicaoDeGravacao = EOF 0) Erro SEEK ao salvar registro");
    EXPECT_EQ(leia(arquivo_), QByteArray());
}

TEST_F(RegistrosOrdenados, RecordWhosePlaceIsUnknownIsRefused) {
    const QByteArray antes = bytesDe(comChaves({1, 2, 3, 4}));
    escreva(arquivo_, antes);
    AcessoArquivosFalhos acesso;
    acesso.falharNoPasso = 3;  // open, seek 0, then the read of record 0
    EXPECT_EQ(grave({2, 9}), ResultadoGravacao::ErroAberturaEspaco);
    EXPECT_EQ(leia(arquivo_), antes);
    EXPECT_EQ(linhasLog().value(2), "   (Result = 5, PosicaoDeGravacao = -2) Erro NewPosition_Sorted "
                                    "ao abrir espaço para o registro");
}

TEST_F(RegistrosOrdenados, EachFailedStepLogsItsCodeAndText) {
    // Steps into {1, 3, 5} taking key 4 at place 2: open, seek 0, read 0, size, read 1, read 2;
    // opening the place: seek 0, size, seek 2, read 2, seek 3, write 3; then seek 2, write 2 and
    // the check's seek 2 and read 2. An empty file: open, seek 0, read 0 (none), size, seek 0,
    // write 0. A missing file: open, create, write 0, then the check's seek 0 and read 0.
    const std::optional<Itens> tres = comChaves({1, 3, 5});
    const struct {
        const char* caso;
        std::optional<Itens> antes;  // none: the file is missing
        int passo;
        bool outraChave;
        uint8_t resultado;
        const char* linha;
    } casos[] = {
        {"opening the place", tres, 14, false, ResultadoGravacao::ErroAberturaEspaco,
         "(Result = 5, PosicaoDeGravacao = 2) Erro NewPosition_Sorted ao abrir espaço para o registro"},
        {"seek to the place", tres, 15, false, ResultadoGravacao::ErroPosicionamento,
         "(Result = 4, PosicaoDeGravacao = 2) Erro SEEK para posicionar no espaço aberto para o novo "
         "registro"},
        {"write into the place", tres, 16, false, ResultadoGravacao::ErroEscrita,
         "(Result = 2, PosicaoDeGravacao = 2) Erro WRITE no espaço aberto para o novo registro"},
        {"check's seek", tres, 17, false, ResultadoGravacao::ErroVerificacao,
         "(Result = 11, PosicaoDeGravacao = 2) VERIFY: Erro SEEK ao posicionar no novo registro"},
        {"check's read", tres, 18, false, ResultadoGravacao::ErroVerificacao,
         "(Result = 11, PosicaoDeGravacao = 2) VERIFY: Erro READ ao ler novo registro"},
        {"check reads another key", tres, 18, true, ResultadoGravacao::RegistroDiferente,
         "(Result = 12, PosicaoDeGravacao = 2) VERIFY: Registro lido (5) diferente do registro "
         "gravado (4)"},
        {"write at the end of an empty file", Itens{}, 6, false, ResultadoGravacao::ErroEscrita,
         "(Result = 2, PosicaoDeGravacao = EOF 0) Erro WRITE ao salvar registro"},
        {"creating a missing file", std::nullopt, 2, false, ResultadoGravacao::ErroCriacao,
         "(Result = 1, PosicaoDeGravacao = 0) Arquivo NAO encontrado. Erro no REWRITE para criação "
         "do arquivo"},
        {"first write of a new file", std::nullopt, 3, false, ResultadoGravacao::ErroEscrita,
         "(Result = 2, PosicaoDeGravacao = 0) Arquivo NAO encontrado. Erro no WRITE para criação do "
         "arquivo"},
        {"check's read in a new file", std::nullopt, 5, false, ResultadoGravacao::ErroVerificacao,
         "(Result = 11, PosicaoDeGravacao = 0) VERIFY: Erro READ ao ler novo registro"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(arquivo_);
        QFile::remove(caminho(frmMain().PastaPrograma, "ZOZARUZAD.UVA"));
        if (c.antes) escreva(arquivo_, bytesDe(*c.antes));
        AcessoArquivosFalhos acesso;
        acesso.falharNoPasso = c.passo;
        acesso.leituraComOutraChave = c.outraChave;
        EXPECT_EQ(grave({4, 99}), c.resultado);
        EXPECT_EQ(linhasLog(), QStringList({"CAIXA-AÇÃO 05/12/2026 14:03:09",
                                            "   " + arquivo_.toUpper(),
                                            "   " + QString::fromUtf8(c.linha), " "}));
    }
}

TEST_F(RegistrosOrdenados, KeySearchFindsTheFirstOfEachRun) {
    const struct {
        const char* caso;
        Itens itens;
    } casos[] = {
        {"empty", {}},
        {"one record", comChaves({4})},
        {"three distinct keys", comChaves({1, 4, 8})},
        {"nine records, read in order", emSequencias(9, 2)},
        {"ten records, halved", emSequencias(10, 3)},
        {"eleven records", emSequencias(11, 1)},
        {"long runs", emSequencias(200, 37)},
        {"one key throughout", emSequencias(12, 12)},
        {"final run", comChaves({1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9})},
    };
    for (const auto& c : casos) {
        escreva(arquivo_, bytesDe(c.itens));
        auto a = abraArquivoRegistros(arquivo_, RegTeste::Tamanho);
        ASSERT_TRUE(a);
        for (int32_t k = -1; k <= 20; ++k) {
            SCOPED_TRACE(std::string(c.caso) + ", key " + std::to_string(k));
            RegTeste r;
            const int32_t esperado = primeiroCom(c.itens, k);
            const int32_t achado = BusqueRegistroPorChave(*a, k, r);
            EXPECT_EQ(achado, esperado);
            if (achado >= 0) {
                EXPECT_EQ(r.leia<"SERIE">(), c.itens[size_t(achado)].serie);
                EXPECT_EQ(a->posicao(), achado + 1);
            }
            EXPECT_EQ(NewPosition_Sorted(*a, k), c.itens.empty() ? -2 : lugarDepois(c.itens, k));
            const int32_t fim = lugarDepois(c.itens, k);
            EXPECT_EQ(PosicaoAposChave(*a, k),
                      esperado < 0 || fim == int32_t(c.itens.size()) ? -1 : fim);
        }
    }
}

TEST_F(RegistrosOrdenados, SearchReportsItsFailures) {
    escreva(arquivo_, bytesDe(emSequencias(11, 1)));
    const struct {
        int passo;
        int32_t esperado;
    } casos[] = {
        {2, -2},  // positioning at the first record
        {4, -3},  // the first record cannot be read: a failure, never a key not there
        {8, -3},  // the first probe by halving
    };
    for (const auto& c : casos) {
        AcessoArquivosFalhos acesso;
        acesso.falharNoPasso = c.passo;
        auto a = abraArquivoRegistros(arquivo_, RegTeste::Tamanho);
        ASSERT_TRUE(a);
        RegTeste r;
        EXPECT_EQ(BusqueRegistroPorChave(*a, 8, r), c.esperado) << "step " << c.passo;
    }
}

TEST_F(RegistrosOrdenados, OpeningAPlaceMovesTheFollowingRecordsUp) {
    escreva(arquivo_, bytesDe(comChaves({1, 2, 3, 4, 5, 6, 7})));
    AcessoArquivosFalhos acesso;  // small blocks, nothing fails
    auto a = abraArquivoRegistros(arquivo_, RegTeste::Tamanho);
    EXPECT_EQ(AbraEspacoRegistro(*a, 1), 1);
    EXPECT_EQ(itensDe(leia(arquivo_)), Itens({{1, 1}, {2, 2}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}));
    EXPECT_EQ(AbraEspacoRegistro(*a, 8), 8);  // at the end: nothing moves
    EXPECT_EQ(leia(arquivo_).size(), 8 * RegTeste::Tamanho);
}

TEST_F(RegistrosOrdenados, RemovesRecordsByPosition) {
    const Itens cinco = comChaves({1, 2, 3, 4, 5});
    const struct {
        const char* caso;
        Itens antes;
        int32_t posicao;
        int8_t resultado;
        Itens depois;
        bool existe;
    } casos[] = {
        {"the only record deletes the file", comChaves({1}), 0, 1, {}, false},
        {"the last record shortens the file", cinco, 4, 1, comChaves({1, 2, 3, 4}), true},
        {"a middle record", cinco, 2, 1, {{1, 1}, {2, 2}, {4, 4}, {5, 5}}, true},
        {"the first record", cinco, 0, 1, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}, true},
        {"a negative number", cinco, -1, -3, cinco, true},
        {"past the last record", cinco, 5, -3, cinco, true},
    };
    AcessoArquivosFalhos acesso;  // small blocks, nothing fails
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        escreva(arquivo_, bytesDe(c.antes));
        EXPECT_EQ(ExcluaRegistroPorPosicao(c.posicao, arquivo_, RegTeste::Tamanho), c.resultado);
        EXPECT_EQ(QFileInfo::exists(arquivo_), c.existe);
        EXPECT_EQ(itensDe(leia(arquivo_)), c.depois);
    }
    QFile::remove(arquivo_);
    EXPECT_EQ(ExcluaRegistroPorPosicao(0, arquivo_, RegTeste::Tamanho), -1);
}

TEST_F(RegistrosOrdenados, RecordsInsertedTogetherLandWhereEachAloneWould) {
    const struct {
        const char* caso;
        std::optional<Itens> antes;  // none: the file is missing
        Itens novos;
    } casos[] = {
        {"missing file", std::nullopt, {{7, 91}, {3, 92}, {7, 93}, {9, 94}}},
        {"appended in order", comChaves({1, 2, 3}), {{4, 91}, {4, 92}, {5, 93}}},
        {"appended, then a lower key", comChaves({1, 2, 3}), {{4, 91}, {2, 92}, {4, 93}, {3, 94}}},
        {"between and around the keys", comChaves({10, 20, 20, 30, 40, 50, 60, 70, 80, 90, 100}),
         {{20, 91}, {5, 92}, {65, 93}, {100, 94}, {120, 95}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(arquivo_);
        if (c.antes) escreva(arquivo_, bytesDe(*c.antes));
        for (const Item& i : c.novos) ASSERT_EQ(grave(i), ResultadoGravacao::Ok);
        const QByteArray umAUm = leia(arquivo_);

        QFile::remove(arquivo_);
        if (c.antes) escreva(arquivo_, bytesDe(*c.antes));
        std::vector<RegTeste> registros;
        for (const Item& i : c.novos) registros.push_back(registroDe(i));
        std::vector<const char*> dados;
        for (const RegTeste& r : registros) dados.push_back(r.dados());
        std::vector<size_t> vistos;
        EXPECT_EQ(GraveRegistrosOrdenados(arquivo_, dados, RegTeste::Tamanho, true,
                                          [&](size_t i) {
                                              // Each one is in the file when it is told.
                                              const Itens agora = itensDe(leia(arquivo_));
                                              EXPECT_NE(std::find(agora.begin(), agora.end(), c.novos[i]), agora.end());
                                              vistos.push_back(i);
                                          }),
                  ResultadoGravacao::Ok);
        EXPECT_EQ(itensDe(leia(arquivo_)), itensDe(umAUm));
        std::vector<size_t> todos(c.novos.size());
        for (size_t i = 0; i < todos.size(); ++i) todos[i] = i;
        EXPECT_EQ(vistos, todos);
    }
    EXPECT_TRUE(linhasLog().isEmpty());
}

namespace {

// Several files synced together: each one there synced once, a missing one nothing to sync, and
// the answer names the first file that could not be opened or synced.
TEST_F(RegistrosOrdenados, FilesSyncedTogetherNameTheFirstThatFailed) {
    const QString a = caminho(frmMain().PastaDados, "A.DAT"), b = caminho(frmMain().PastaDados, "B.DAT");
    const QString ausente = caminho(frmMain().PastaDados, "AUSENTE.DAT");
    escreva(a, bytesDe(comChaves({1, 2})));
    escreva(b, bytesDe(comChaves({3})));
    const int t = RegTeste::Tamanho;
    const struct {
        const char* caso;
        bool sincroniaFalha;
        bool inacessivel;
        std::vector<std::pair<QString, int>> arquivos;
        QString falhou;
        QStringList sincronias;
    } casos[] = {
        {"all synced", false, false, {{a, t}, {ausente, t}, {b, t}}, QString(), {"sincroniza A.DAT", "sincroniza B.DAT"}},
        {"sync refused", true, false, {{ausente, t}, {b, t}, {a, t}}, b, {"sincroniza B.DAT", "sincroniza A.DAT"}},
        {"open refused", false, true, {{ausente, t}, {a, t}, {b, t}}, a, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        AcessoArquivosFalhos falhos;
        falhos.sincronizacaoFalha = c.sincroniaFalha;
        falhos.arquivoInacessivel = c.inacessivel;
        EXPECT_EQ(SincronizeArquivosRegistros(c.arquivos), c.falhou);
        EXPECT_EQ(falhos.escritasESincronizacoes, c.sincronias) << falhos.escritasESincronizacoes.join(", ").toStdString();
    }
}

// The files a step changed are synced while the caller goes on: their syncs are made before they
// are waited for (on the closing's road, while the after-sale steps run), and the wait then only
// collects them.
// Among them a file changed in place through an open to read and write, as the stock's effects
// change the products' file.
TEST_F(RegistrosOrdenados, TheFilesAStepChangedAreSyncedWhileTheCallerGoesOn) {
    const QString a = caminho(frmMain().PastaDados, "A.DAT"), b = caminho(frmMain().PastaDados, "B.DAT"),
                  c = caminho(frmMain().PastaDados, "C.DAT");
    const int t = RegTeste::Tamanho;
    escreva(a, bytesDe(comChaves({1})));
    escreva(b, bytesDe(comChaves({2})));
    escreva(c, bytesDe(comChaves({5})));
    const uint64_t antes = SincroniaArquivosEmCurso::SincroniasFeitasAdiante();
    std::optional<SincroniaArquivosEmCurso> emCurso;
    {
        const PassoArquivosRegistros passo;
        ASSERT_EQ(GraveRegistroOrdenado(a, registroDe({3, 2}), false), 0);
        ASSERT_EQ(GraveRegistroOrdenado(b, registroDe({4, 2}), false), 0);
        {
            std::unique_ptr<ArquivoRegistros> emLugar = abraArquivoRegistros(c, t);
            ASSERT_TRUE(emLugar && emLugar->tomeParaMudanca());
            const RegTeste novo = registroDe({5, 7});
            ASSERT_TRUE(emLugar->posicione(0) && emLugar->grave(novo.dados()));
        }
        emCurso.emplace(std::vector<std::pair<QString, int>>{{c, t}, {a, t}, {b, t}});
    }
    EXPECT_TRUE(EspereAte([&] { return SincroniaArquivosEmCurso::SincroniasFeitasAdiante() - antes == 3; }))
        << "the syncs wait for the caller to ask";
    EXPECT_EQ(emCurso->espere(), QString());
    EXPECT_EQ(SincroniaArquivosEmCurso::SincroniasFeitasAdiante() - antes, 3u);
    EXPECT_EQ(itensDe(leia(a)), (Itens{{1, 1}, {3, 2}}));
    EXPECT_EQ(itensDe(leia(c)), (Itens{{5, 7}}));
}

}  // namespace
