// A till killed (SIGKILL, as a crash or a power cut) at any instant of an insert or a removal in
// a record file: the next opening of the file finds exactly the records of before or exactly
// those of after, never one twice or one lost, and no journal left behind. The writer runs in a
// child process that dies at a given step of its file access, or at a given moment.
#include "data/records/diario_registros.h"
#include "data/records/registros_ordenados.h"

#include "arquivo_teste.h"
#include "arquivos_falhos.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "support/estacao_temporaria.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Operacao = std::function<bool()>;

struct Fim {
    bool morto = false;
    bool ok = false;  // ran to the end and the operation answered success
};

// Runs the operation in a child process; with passo > 0 the child dies when its file access
// reaches that step, with atraso > 0 the test kills it that many microseconds after it started.
Fim rodeFilho(const Operacao& operacao, int passo, int64_t atraso = 0) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        bool ok;
        if (passo > 0) {
            AcessoArquivosFalhos acesso;
            acesso.falharNoPasso = passo;
            acesso.morrerNoPasso = true;
            ok = operacao();
        } else {
            ok = operacao();
        }
        ::_exit(ok ? 0 : 1);
    }
    if (atraso > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(atraso));
        ::kill(pid, SIGKILL);
    }
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    Fim f;
    f.morto = WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL;
    f.ok = WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    return f;
}

// The file as the next opening leaves it.
QByteArray depoisDeAbrir(const QString& arquivo, int tamanho) {
    abraArquivoRegistros(arquivo, tamanho, ModoAbertura::Leitura).reset();
    return leia(arquivo);
}

// Whether a journal is left once a writer has had the file. A reading that knows the file
// unchanged since it settled does not look for one: a writer that died before touching the file
// left nothing to take back, and the next writer drops its journal before it changes anything.
bool diarioAposMudanca(const QString& arquivo, int tamanho) {
    auto a = abraArquivoRegistros(arquivo, tamanho);
    if (!a || !a->tomeParaMudanca()) return true;
    a.reset();
    return QFileInfo::exists(DiarioRegistros::nomeDiario(arquivo));
}

Itens vinteComSequencias() {
    Itens itens;
    for (int i = 0; i < 20; ++i) itens.push_back({10 * (i / 2), i + 1});
    return itens;
}

class MorteGravacao : public ::testing::Test {
protected:
    MorteGravacao() : arquivo_(caminho(frmMain().PastaDados, "CUPOM.DAT")) {}
    QString diario() const { return DiarioRegistros::nomeDiario(arquivo_); }

    EstacaoTemporaria estacao_;
    QString arquivo_;
};

}  // namespace

TEST_F(MorteGravacao, KilledAtEveryStepOfAnInsertOrARemoval) {
    const Itens vinte = vinteComSequencias();
    auto insercao = [&](Item novo, int lugar) {
        Itens depois = vinte;
        depois.insert(depois.begin() + lugar, novo);
        return std::make_pair(Operacao([this, novo] {
                                  return GraveRegistroOrdenado(arquivo_, registroDe(novo), true) ==
                                         ResultadoGravacao::Ok;
                              }),
                              depois);
    };
    auto remocao = [&](int32_t posicao) {
        Itens depois = vinte;
        depois.erase(depois.begin() + posicao);
        return std::make_pair(Operacao([this, posicao] {
                                  return ExcluaRegistroPorPosicao(posicao, arquivo_, RegTeste::Tamanho) == 1;
                              }),
                              depois);
    };
    const struct {
        const char* caso;
        std::pair<Operacao, Itens> operacao;
    } casos[] = {
        {"insert into the middle of a run", insercao({40, 99}, 10)},
        {"insert below every key", insercao({-1, 99}, 0)},
        {"insert above every key", insercao({95, 99}, 20)},
        {"remove the first record", remocao(0)},
        {"remove a middle record", remocao(9)},
        {"remove the last record", remocao(19)},
    };
    for (const auto& c : casos) {
        const QByteArray antes = bytesDe(vinte), depois = bytesDe(c.operacao.second);
        for (int passo = 1;; ++passo) {
            SCOPED_TRACE(std::string(c.caso) + ", killed at step " + std::to_string(passo));
            escreva(arquivo_, antes);
            const Fim fim = rodeFilho(c.operacao.first, passo);
            const QByteArray achado = depoisDeAbrir(arquivo_, RegTeste::Tamanho);
            EXPECT_TRUE(achado == antes || achado == depois) << ::testing::PrintToString(itensDe(achado));
            EXPECT_FALSE(diarioAposMudanca(arquivo_, RegTeste::Tamanho));
            EXPECT_EQ(leia(arquivo_), achado);
            if (!fim.morto) {
                EXPECT_TRUE(fim.ok);
                EXPECT_EQ(achado, depois);
                break;
            }
        }
    }
}

TEST_F(MorteGravacao, KilledAtAnyMomentOfALargeMove) {
    // Coupon-sized records, enough of them that the move takes a while.
    constexpr int Tamanho = 344;
    constexpr int Quantidade = 20000;
    QByteArray antes(Tamanho * Quantidade, '\0');
    for (int i = 0; i < Quantidade; ++i) {
        const int32_t chave = i * 2, serie = i + 1;
        std::memcpy(antes.data() + i * Tamanho, &chave, 4);
        std::memcpy(antes.data() + i * Tamanho + 4, &serie, 4);
    }
    QByteArray novo(Tamanho, '\x5A');
    const int32_t chaveNova = Quantidade + 1;  // half-way into the file
    std::memcpy(novo.data(), &chaveNova, 4);
    const int lugar = Quantidade / 2 + 1;

    const struct {
        const char* caso;
        Operacao operacao;
        QByteArray depois;
    } casos[] = {
        {"insert", [&] { return GraveRegistroOrdenado(arquivo_, novo.constData(), Tamanho, false) == 0; },
         antes.left(lugar * Tamanho) + novo + antes.mid(lugar * Tamanho)},
        {"removal", [&] { return ExcluaRegistroPorPosicao(Quantidade / 2, arquivo_, Tamanho) == 1; },
         antes.left(Quantidade / 2 * Tamanho) + antes.mid((Quantidade / 2 + 1) * Tamanho)},
    };
    constexpr int Momentos = 16;
    for (const auto& c : casos) {
        // How long the whole operation takes here: the kills are spread over it.
        escreva(arquivo_, antes);
        QElapsedTimer relogio;
        relogio.start();
        ASSERT_TRUE(rodeFilho(c.operacao, 0).ok) << c.caso;
        const int64_t duracao = relogio.nsecsElapsed() / 1000;
        ASSERT_EQ(leia(arquivo_), c.depois) << c.caso;

        int mortos = 0;
        const auto mateApos = [&](int64_t atraso) {
            SCOPED_TRACE(std::string(c.caso) + ", killed after " + std::to_string(atraso) + " us");
            escreva(arquivo_, antes);
            const Fim fim = rodeFilho(c.operacao, 0, atraso);
            mortos += fim.morto;
            const QByteArray achado = depoisDeAbrir(arquivo_, Tamanho);
            EXPECT_TRUE(achado == antes || achado == c.depois);
            EXPECT_FALSE(diarioAposMudanca(arquivo_, Tamanho));
            EXPECT_EQ(leia(arquivo_), achado);
        };
        for (int i = 1; i <= Momentos; ++i) mateApos(duracao * i / (Momentos + 1));
        // The first run may have been slower than the next ones (a cold cache, a busy machine):
        // until one kill lands, each comes sooner.
        for (int64_t atraso = duracao / (Momentos + 1) / 2; mortos == 0 && atraso > 0; atraso /= 2) mateApos(atraso);
        if (mortos == 0) mateApos(1);
        EXPECT_GT(mortos, 0) << c.caso;
    }
}

TEST_F(MorteGravacao, AJournalCutShortIsDroppedAndTheFileLeftAlone) {
    // A writer killed while it wrote its journal had not touched the file yet.
    const QByteArray antes = bytesDe(vinteComSequencias());
    escreva(arquivo_, antes);
    QByteArray completo;
    {
        auto a = abraArquivoRegistros(arquivo_, RegTeste::Tamanho);
        DiarioRegistros d(arquivo_, RegTeste::Tamanho);
        ASSERT_TRUE(d.inicie(*a, 5, 20));
        completo = leia(diario());
    }
    ASSERT_FALSE(completo.isEmpty());
    for (qsizetype corte = 0; corte <= completo.size(); ++corte) {
        SCOPED_TRACE("journal cut at byte " + std::to_string(corte));
        escreva(diario(), completo.left(corte));
        EXPECT_EQ(depoisDeAbrir(arquivo_, RegTeste::Tamanho), antes);
        EXPECT_FALSE(diarioAposMudanca(arquivo_, RegTeste::Tamanho));
        EXPECT_EQ(leia(arquivo_), antes);
    }
}

TEST_F(MorteGravacao, AJournalIsTakenBackOnlyForItsOwnFileAndOnlyOnceItsWriterIsGone) {
    const QByteArray antes = bytesDe(comChaves({1, 2, 3, 4, 5}));
    const QByteArray mexido = bytesDe(comChaves({1, 2, 2, 3, 4, 5}));
    escreva(arquivo_, antes);
    auto a = abraArquivoRegistros(arquivo_, RegTeste::Tamanho);
    auto d = std::make_unique<DiarioRegistros>(arquivo_, RegTeste::Tamanho);
    ASSERT_TRUE(d->inicie(*a, 1, 5));
    escreva(arquivo_, mexido);  // the writer at work, half-way through its move

    // Another opening while the writer lives leaves its journal and its file alone.
    EXPECT_EQ(depoisDeAbrir(arquivo_, RegTeste::Tamanho), mexido);
    EXPECT_TRUE(QFileInfo::exists(diario()));

    // Gone without concluding: the next opening puts the records back.
    d.reset();
    a.reset();
    EXPECT_EQ(depoisDeAbrir(arquivo_, RegTeste::Tamanho), antes);
    EXPECT_FALSE(QFileInfo::exists(diario()));

    // A journal beside a file that was put in its place since (a restore, a rebuild) is not its
    // own: it is dropped and the new file left as it is.
    a = abraArquivoRegistros(arquivo_, RegTeste::Tamanho);
    d = std::make_unique<DiarioRegistros>(arquivo_, RegTeste::Tamanho);
    ASSERT_TRUE(d->inicie(*a, 1, 5));
    const QByteArray copia = leia(diario());
    d.reset();
    a.reset();
    QFile::remove(diario());
    escreva(arquivo_ + ".NOVO", mexido);
    ASSERT_EQ(::rename(QFile::encodeName(arquivo_ + ".NOVO").constData(), QFile::encodeName(arquivo_).constData()), 0);
    escreva(diario(), copia);
    EXPECT_EQ(depoisDeAbrir(arquivo_, RegTeste::Tamanho), mexido);
    EXPECT_FALSE(QFileInfo::exists(diario()));
}
