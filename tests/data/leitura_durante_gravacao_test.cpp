// Tills that read a shared record file while another inserts into it and removes from it, each a
// process of its own: every reader sees the file as it was before a change or as it is after it,
// never records on the move, and no reader's opening ever spoils the writer's change.
#include "data/records/diario_registros.h"
#include "data/records/registros_ordenados.h"

#include "arquivo_teste.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "support/estacao_temporaria.h"
#include "support/processo_filho.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <chrono>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Coupon-sized records, enough of them that a move at the start of the file takes several blocks.
constexpr int Tamanho = 344;
constexpr int Originais = 3000;

// Key at 0, its serial at 4, and the rest a byte of the key: a record torn between two others
// shows.
QByteArray registroGrande(int32_t chave) {
    QByteArray r(Tamanho, char((chave * 7 + 3) & 0xFF));
    const int32_t serie = chave ^ 0x5A5A;
    std::memcpy(r.data(), &chave, 4);
    std::memcpy(r.data() + 4, &serie, 4);
    return r;
}

int32_t chaveDe(const char* r) {
    int32_t k;
    std::memcpy(&k, r, 4);
    return k;
}

// Every record of the file through one opening for reading; empty when it cannot be read.
Itens itensLidos(const QString& arquivo) {
    std::unique_ptr<ArquivoRegistros> a = abraArquivoRegistros(arquivo, RegTeste::Tamanho, ModoAbertura::Leitura);
    if (!a) return {};
    const int64_t n = a->quantidade();
    QByteArray b(qsizetype(n * RegTeste::Tamanho), Qt::Uninitialized);
    if (n < 0 || !a->posicione(0) || !a->leia(b.data(), n)) return {};
    return itensDe(b);
}

// A writer that journals the file, moves records and dies before it is done.
void escritorMortoNoMeio(const QString& nome) {
    std::unique_ptr<ArquivoRegistros> w = abraArquivoRegistros(nome, RegTeste::Tamanho);
    ASSERT_TRUE(w && w->tomeParaMudanca());
    DiarioRegistros diario(nome, RegTeste::Tamanho);
    ASSERT_TRUE(diario.inicie(*w, 0, 3));
    const QByteArray meio = bytesDe({{9, 99}, {9, 99}});
    ASSERT_TRUE(w->posicione(0) && w->grave(meio.constData(), 2));
}

bool inteiro(const char* r) { return QByteArray(r, Tamanho) == registroGrande(chaveDe(r)); }

// What a reader may see: every original record (even keys) once, in order, each whole, and
// nothing else than whole inserted ones (odd keys).
bool consistente(const std::vector<char>& dados, int64_t n) {
    int pares = 0;
    int32_t anterior = -1;
    for (int64_t i = 0; i < n; ++i) {
        const char* r = dados.data() + i * Tamanho;
        const int32_t k = chaveDe(r);
        if (k <= anterior || !inteiro(r)) return false;
        anterior = k;
        pares += k % 2 == 0;
    }
    return pares == Originais;
}

// One reader till: whole reads of the file and keyed look-ups of original records, until the
// writer says it is done. 0 when all it saw was whole, 1 otherwise, 2 when it never read.
int leitor(ProcessoFilho& f, const QString& arquivo, unsigned semente) {
    std::mt19937 sorteio(semente);
    int leituras = 0, ruins = 0;
    std::vector<char> dados, registro(Tamanho);
    do {
        auto a = abraArquivoRegistros(arquivo, Tamanho, ModoAbertura::Leitura);
        if (!a) {
            ++ruins;
            continue;
        }
        const int64_t n = a->quantidade();
        dados.resize(size_t(n * Tamanho));
        if (!a->posicione(0) || !a->leia(dados.data(), n) || !consistente(dados, n)) ++ruins;
        for (int i = 0; i < 20; ++i) {
            const int32_t chave = int32_t(sorteio() % Originais) * 2;
            if (BusqueRegistroPorChave(*a, chave, registro.data()) < 0 || chaveDe(registro.data()) != chave ||
                !inteiro(registro.data()))
                ++ruins;
        }
        if (++leituras == 1) f.avisePai();
    } while (!f.aguardePai(0));
    return ruins > 0 ? 1 : (leituras == 0 ? 2 : 0);
}

class LeituraDuranteGravacao : public ::testing::Test {
protected:
    LeituraDuranteGravacao() : arquivo_(caminho(frmMain().PastaDados, "PRODUTOS.DAT")) {}

    EstacaoTemporaria estacao_;
    QString arquivo_;
};

}  // namespace

TEST_F(LeituraDuranteGravacao, AnOpeningInTheInstantAJournalIsMadeLeavesItToItsWriter) {
    escreva(arquivo_, bytesDe(comChaves({10, 20, 30, 40, 50, 60})));
    constexpr int Rodadas = 3;
    // The other till opens the file to read the instant the writer has made its journal and
    // before it locked it; it answers once its opening is done.
    ProcessoFilho outro([&](ProcessoFilho& f) {
        int ruins = 0;
        for (int i = 0; i < Rodadas; ++i) {
            if (!f.aguardePai()) return 90;
            auto a = abraArquivoRegistros(arquivo_, RegTeste::Tamanho, ModoAbertura::Leitura);
            const Itens vistos = itensDe(leia(arquivo_));
            const bool antes = int(vistos.size()) == 6 + i, depois = int(vistos.size()) == 7 + i;
            if (!a || !(antes || depois)) ++ruins;
            f.avisePai();
        }
        return ruins;
    });
    bool respondeu = false;
    instaleEntreCriacaoETravaDiario([&] {
        outro.aviseFilho();
        respondeu = outro.aguardeFilho(300);
    });
    Itens esperados = comChaves({10, 20, 30, 40, 50, 60});
    for (int i = 0; i < Rodadas; ++i) {
        SCOPED_TRACE("insert " + std::to_string(i + 1));
        respondeu = false;
        EXPECT_EQ(GraveRegistroOrdenado(arquivo_, registroDe({15 + i, 100 + i}), true), ResultadoGravacao::Ok);
        if (!respondeu) EXPECT_TRUE(outro.aguardeFilho(15000));
        esperados.insert(esperados.begin() + 1 + i, Item{15 + i, 100 + i});
    }
    instaleEntreCriacaoETravaDiario(nullptr);
    EXPECT_EQ(outro.espere(), 0);
    EXPECT_EQ(itensDe(leia(arquivo_)), esperados);
    EXPECT_FALSE(QFileInfo::exists(DiarioRegistros::nomeDiario(arquivo_)));
}

TEST_F(LeituraDuranteGravacao, ReadersSeeTheFileBeforeOrAfterEachChangeNeverInBetween) {
    QByteArray inicial;
    for (int i = 0; i < Originais; ++i) inicial += registroGrande(i * 2);
    escreva(arquivo_, inicial);

    constexpr int Leitores = 3;
    std::vector<std::unique_ptr<ProcessoFilho>> leitores;
    for (int i = 0; i < Leitores; ++i) {
        leitores.push_back(std::make_unique<ProcessoFilho>(
            [this, i](ProcessoFilho& f) { return leitor(f, arquivo_, unsigned(i + 1)); }));
    }
    for (auto& l : leitores) ASSERT_TRUE(l->aguardeFilho());

    // The writer inserts near the start (the longest moves) and removes what it inserted.
    std::vector<int32_t> inseridas;
    for (int rodada = 0; rodada < 40; ++rodada) {
        const int32_t chave = 2 * (rodada % 25) + 1;
        ASSERT_EQ(GraveRegistroOrdenado(arquivo_, registroGrande(chave).constData(), Tamanho, false),
                  ResultadoGravacao::Ok);
        inseridas.push_back(chave);
        if (rodada % 2 == 1) {
            const int32_t sai = inseridas.front();
            inseridas.erase(inseridas.begin());
            std::vector<char> r(Tamanho);
            int32_t lugar;
            {
                auto a = abraArquivoRegistros(arquivo_, Tamanho, ModoAbertura::Leitura);
                ASSERT_TRUE(a);
                lugar = BusqueRegistroPorChave(*a, sai, r.data());
            }
            ASSERT_GE(lugar, 0);
            ASSERT_EQ(ExcluaRegistroPorPosicao(lugar, arquivo_, Tamanho), 1);
        }
    }
    for (auto& l : leitores) l->aviseFilho();
    for (int i = 0; i < Leitores; ++i) EXPECT_EQ(leitores[size_t(i)]->espere(), 0) << "reader " << i + 1;

    EXPECT_EQ(QFileInfo(arquivo_).size(), qint64(Originais + inseridas.size()) * Tamanho);
    EXPECT_FALSE(QFileInfo::exists(DiarioRegistros::nomeDiario(arquivo_)));
}

// An opening for reading holds the records shared while it lasts and leaves the byte of intent
// (2^62) free at once, so that a writer may announce itself while readers are still in.
TEST(TravaLeitura, AReaderHoldsTheRecordsAndLeavesTheByteOfIntent) {
    QTemporaryDir pasta;
    const QString nome = pasta.filePath("LEITURA.DAT");
    {
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(QByteArray(64, 'x')), 64);
    }
    auto ocupado = [&](off_t inicio, off_t tamanho) {
        const int fd = ::open(QFile::encodeName(nome).constData(), O_RDWR | O_CLOEXEC);
        struct flock t {};
        t.l_type = F_WRLCK;
        t.l_whence = SEEK_SET;
        t.l_start = inicio;
        t.l_len = tamanho;
        const bool r = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &t) == 0 && t.l_type != F_UNLCK;
        if (fd >= 0) ::close(fd);
        return r;
    };
    constexpr off_t Intencao = off_t(1) << 62;
    {
        std::unique_ptr<ArquivoRegistros> a = abraArquivoRegistros(nome, 16, ModoAbertura::Leitura);
        ASSERT_TRUE(a);
        EXPECT_TRUE(ocupado(0, 64));
        EXPECT_TRUE(ocupado(Intencao - 1, 1));
        EXPECT_FALSE(ocupado(Intencao, 1));
    }
    EXPECT_FALSE(ocupado(0, 0));
}

// A reader's open is kept between readings; what the manager's side does to the file meanwhile
// shows at the next reading: a new file put in its place, records rewritten in place, a change
// left half-done with its journal by a writer that died, the file removed.
TEST(TravaLeitura, AKeptOpenSeesTheFileAsItIsAtTheNextReading) {
    QTemporaryDir pasta;
    const QString nome = pasta.filePath("PRODUTOS.DAT");
    auto grave = [&](const QString& arquivo, const Itens& itens) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytesDe(itens)), bytesDe(itens).size());
    };
    auto leia = [&] { return itensLidos(nome); };
    const Itens antes = {{1, 1}, {2, 2}, {3, 3}};
    grave(nome, antes);
    EXPECT_EQ(leia(), antes);
    EXPECT_EQ(leia(), antes);

    // The same size and times a second apart cannot hide a new file: it is another inode.
    const Itens novo = {{1, 7}, {2, 8}, {3, 9}};
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(nome).constData(), &st), 0);
    grave(nome + ".NOVO", novo);
    const struct timespec tempos[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(nome + ".NOVO").constData(), tempos, 0), 0);
    ASSERT_EQ(::rename(QFile::encodeName(nome + ".NOVO").constData(), QFile::encodeName(nome).constData()), 0);
    EXPECT_EQ(leia(), novo);

    {
        std::unique_ptr<ArquivoRegistros> w = abraArquivoRegistros(nome, RegTeste::Tamanho);
        ASSERT_TRUE(w && w->tomeParaMudanca());
        const RegTeste r = registroDe({2, 20});
        ASSERT_TRUE(w->posicione(1) && w->grave(r.dados()));
    }
    const Itens reescrito = {{1, 7}, {2, 20}, {3, 9}};
    EXPECT_EQ(leia(), reescrito);
    // Read again once the file has settled: the kept open now knows it unchanged since.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(leia(), reescrito);

    escritorMortoNoMeio(nome);
    ASSERT_TRUE(QFileInfo::exists(DiarioRegistros::nomeDiario(nome)));
    EXPECT_EQ(leia(), reescrito) << "the dead writer's change taken back before the reading";
    EXPECT_FALSE(QFileInfo::exists(DiarioRegistros::nomeDiario(nome)));

    ASSERT_TRUE(QFile::remove(nome));
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    EXPECT_FALSE(abraArquivoRegistros(nome, RegTeste::Tamanho, ModoAbertura::Leitura, &falha));
    EXPECT_EQ(falha, FalhaAbertura::Ausente);
    grave(nome, antes);
    EXPECT_EQ(leia(), antes);
}

// Inside a step, a file changed and closed stays held for the step: its sync needs no new open,
// and this thread reads and changes it again at once (its own hold never shuts it out); other
// opens find it held until the step ends.
TEST(TravaLeitura, AStepKeepsItsChangesHeldUntilItEnds) {
    QTemporaryDir pasta;
    const QString nome = pasta.filePath("CUPOM.DAT");
    const QString outro = pasta.filePath("CUPOM.IDX");
    for (const QString& arquivo : {nome, outro}) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytesDe({{1, 1}, {3, 3}})), 2 * RegTeste::Tamanho);
    }
    auto ocupado = [](const QString& arquivo) {
        const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CLOEXEC);
        struct flock t {};
        t.l_type = F_RDLCK;
        t.l_whence = SEEK_SET;
        const bool r = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &t) == 0 && t.l_type != F_UNLCK;
        if (fd >= 0) ::close(fd);
        return r;
    };
    const auto leia = itensLidos;
    QElapsedTimer tempo;
    tempo.start();
    {
        PassoArquivosRegistros passo;
        ASSERT_EQ(GraveRegistroOrdenado(nome, registroDe({2, 2}), true), ResultadoGravacao::Ok);
        ASSERT_EQ(GraveRegistroOrdenado(outro, registroDe({2, 2}), true), ResultadoGravacao::Ok);
        EXPECT_TRUE(ocupado(nome));
        EXPECT_TRUE(ocupado(outro));
        EXPECT_EQ(SincronizeArquivosRegistros({{nome, RegTeste::Tamanho}, {outro, RegTeste::Tamanho}}), QString());
        EXPECT_TRUE(SincronizeArquivoRegistros(nome, RegTeste::Tamanho));
        EXPECT_TRUE(ocupado(nome));
        // The same thread reads and changes its files again within the step.
        EXPECT_EQ(leia(outro), (Itens{{1, 1}, {2, 2}, {3, 3}}));
        EXPECT_FALSE(ocupado(outro));
        ASSERT_EQ(GraveRegistroOrdenado(nome, registroDe({4, 4}), true), ResultadoGravacao::Ok);
        EXPECT_EQ(leia(nome), (Itens{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
        ASSERT_EQ(GraveRegistroOrdenado(nome, registroDe({5, 5}), true), ResultadoGravacao::Ok);
        EXPECT_TRUE(ocupado(nome));
    }
    EXPECT_FALSE(ocupado(nome));
    EXPECT_FALSE(ocupado(outro));
    EXPECT_EQ(leia(nome), (Itens{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
    // None of the step's own opens waited on its holds.
    EXPECT_LT(tempo.elapsed(), 5000);
}

// A file changed in a step is let go at the step's end as a close would let it go, and the next
// change of the name finds the file as it is then: a new file put in its place, a change left
// half-done with its journal by a writer that died, the file removed.
TEST(TravaLeitura, TheNextChangeAfterAStepFindsTheFileAsItIsThen) {
    QTemporaryDir pasta;
    const QString nome = pasta.filePath("CUPOM.DTM");
    auto grave = [&](const QString& arquivo, const Itens& itens) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytesDe(itens)), bytesDe(itens).size());
    };
    auto ocupado = [&] {
        const int fd = ::open(QFile::encodeName(nome).constData(), O_RDWR | O_CLOEXEC);
        struct flock t {};
        t.l_type = F_WRLCK;
        t.l_whence = SEEK_SET;
        const bool r = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &t) == 0 && t.l_type != F_UNLCK;
        if (fd >= 0) ::close(fd);
        return r;
    };
    auto insiraNoPasso = [&](Item i) {
        PassoArquivosRegistros passo;
        const uint8_t r = GraveRegistroOrdenado(nome, registroDe(i), true);
        EXPECT_EQ(SincronizeArquivosRegistros({{nome, RegTeste::Tamanho}}), QString());
        return r;
    };
    grave(nome, {{1, 1}, {3, 3}});
    ASSERT_EQ(insiraNoPasso({2, 2}), ResultadoGravacao::Ok);
    EXPECT_FALSE(ocupado());
    EXPECT_EQ(itensLidos(nome), (Itens{{1, 1}, {2, 2}, {3, 3}}));

    grave(nome + ".NOVO", {{1, 7}, {3, 9}});
    ASSERT_EQ(::rename(QFile::encodeName(nome + ".NOVO").constData(), QFile::encodeName(nome).constData()), 0);
    ASSERT_EQ(insiraNoPasso({2, 8}), ResultadoGravacao::Ok);
    EXPECT_FALSE(ocupado());
    const Itens novo = {{1, 7}, {2, 8}, {3, 9}};
    EXPECT_EQ(itensLidos(nome), novo);

    escritorMortoNoMeio(nome);
    ASSERT_TRUE(QFileInfo::exists(DiarioRegistros::nomeDiario(nome)));
    ASSERT_EQ(insiraNoPasso({4, 4}), ResultadoGravacao::Ok);
    EXPECT_FALSE(QFileInfo::exists(DiarioRegistros::nomeDiario(nome)));
    EXPECT_EQ(itensLidos(nome), (Itens{{1, 7}, {2, 8}, {3, 9}, {4, 4}}));

    ASSERT_TRUE(QFile::remove(nome));
    ASSERT_EQ(insiraNoPasso({5, 5}), ResultadoGravacao::Ok);
    EXPECT_FALSE(ocupado());
    EXPECT_EQ(itensLidos(nome), (Itens{{5, 5}}));
}
