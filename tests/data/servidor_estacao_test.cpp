// The processes of a station reach its databases through the station's server, started on demand
// by the first one: one of them killed (SIGKILL) at random points of its database work, round
// after round, while another works, never stops the other, and started again it works; the
// server killed is started again by the next attach; the server ends once no station process is
// left (with the last one, when that one ends in order), or in order when asked; this program reads the files in itself beside the server, as
// the tests that look into a station after its till do.
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/motor_estacao.h"
#include "data/servidor_estacao.h"
#include "support/espera_teste.h"
#include "support/trabalhador_banco.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

// How long the other process may stand still after a kill: the engine's own dead-owner probe
// comes after 10 s, so a wait that long already counts as the station standing still.
constexpr int MsParaSeguir = 8000;
// The outer limit for a process's first unit of work (its start, and the server's), on a machine
// with every core busy.
constexpr int MsPrimeiroTrabalho = 30000;
constexpr int RodadasComMorte = 25;
// The watch cuts a call after its limit and a question to the server within its own bound; the
// rest is a busy machine.
constexpr int MsCorteChamada = 20000;
// The server's idle time, its stop and a busy machine.
constexpr int MsServidorTerminar = SegundosServidorOcioso * 1000 + 20000;

QTemporaryDir* g_estacao = nullptr;
QString estacao() { return g_estacao->path(); }

class Trabalhador : public TrabalhadorBanco {
public:
    Trabalhador(const QString& banco, const QString& nome)
        : TrabalhadorBanco(QStringLiteral(PDV_BANCO_TRABALHO), {QStringLiteral("--estacao"), estacao(), banco}, nome) {}
};

// The Firebird server the station's supervisor started.
pid_t servidorDoSupervisor(long supervisor) {
    QFile filhos(QStringLiteral("/proc/%1/task/%1/children").arg(supervisor));
    if (!filhos.open(QIODevice::ReadOnly)) return 0;
    return pid_t(filhos.readAll().simplified().split(' ').value(0).toLong());
}

// Alive: not gone and not a zombie nobody reaped yet.
bool vivo(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray linha = stat.readAll();
    const qsizetype fim = linha.lastIndexOf(')');
    return fim > 0 && linha.mid(fim + 2, 1) != "Z" && linha.mid(fim + 2, 1) != "X";
}

class ServidorEstacaoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_estacao = new QTemporaryDir;
        QString erro;
        ASSERT_TRUE(PrepareMotorCompartilhado(estacao(), &erro)) << erro.toStdString();
        ASSERT_TRUE(UseMotorDaEstacao(estacao()));
    }
    static void TearDownTestSuite() {
        EXPECT_TRUE(PareServidorEstacao(estacao()));
        delete g_estacao;
        g_estacao = nullptr;
    }
    void SetUp() override {
        if (!g_estacao) GTEST_SKIP();
        banco_ = QDir(estacao()).filePath(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                          QStringLiteral(".FDB"));
        Conexao criadora;
        criadora.BancoDados = banco_;
        ASSERT_TRUE(criadora.crieBanco()) << criadora.erro().texto().toStdString();
        ASSERT_NO_FATAL_FAILURE(CrieTabelasTrabalhoBanco(criadora));
    }
    void TearDown() override {
        if (g_estacao) EXPECT_TRUE(PareServidorEstacao(estacao()));
    }

    // Read in this program, beside the server.
    void confiraBanco(const std::map<QString, int>& feitos) {
        Conexao leitora;
        leitora.BancoDados = banco_;
        ConfiraTrabalhoBanco(leitora, feitos);
    }

    QString banco_;
};

TEST_F(ServidorEstacaoTest, AProcessKilledInItsDatabaseWorkNeverStopsTheOthers) {
    Trabalhador outro(banco_, QStringLiteral("OUTRO"));
    ASSERT_TRUE(outro.espereFeitos(0, MsPrimeiroTrabalho)) << outro.ultimoErro().toStdString();
    std::map<QString, int> feitos;
    QRandomGenerator acaso(QRandomGenerator::global()->generate());
    for (int rodada = 1; rodada <= RodadasComMorte; ++rodada) {
        SCOPED_TRACE(rodada);
        // Half the rounds kill it at any point from its start (its attach too), half once it works
        // (inside a transaction or a commit); then it starts again, works, and is killed working.
        for (const bool reinicio : {false, true}) {
            Trabalhador morto(banco_, QStringLiteral("M%1%2").arg(rodada).arg(reinicio ? "B" : "A"));
            const int antes = morto.mateAoAcaso(reinicio || rodada % 2 == 0, acaso, outro, MsPrimeiroTrabalho);
            ASSERT_GE(antes, 0) << "the process started again did not work: " << morto.ultimoErro().toStdString();
            feitos[morto.nome()] = morto.feitos();
            ASSERT_TRUE(outro.espereFeitos(antes, MsParaSeguir))
                << "the other process stood still after the kill: " << outro.ultimoErro().toStdString();
        }
    }
    outro.mate();
    feitos[outro.nome()] = outro.feitos();
    confiraBanco(feitos);
}

// The station's server frozen (alive, answering nothing): a call waiting on it is cut by the
// connections' watch instead of holding the process for ever, and once the server answers again
// the work goes on.
TEST_F(ServidorEstacaoTest, ACallOnAFrozenServerIsCutAndTheWorkGoesOnWhenItAnswers) {
    Trabalhador trabalhador(banco_, QStringLiteral("CONGELADO"));
    ASSERT_TRUE(trabalhador.espereFeitos(0, MsPrimeiroTrabalho)) << trabalhador.ultimoErro().toStdString();
    const long supervisor = SupervisorServidorBanco(estacao());
    ASSERT_GT(supervisor, 0);
    const pid_t servidor = servidorDoSupervisor(supervisor);
    ASSERT_GT(servidor, 0);
    struct Degelo {
        pid_t pid;
        ~Degelo() { ::kill(pid, SIGCONT); }
    } degelo{servidor};
    const int errosAntes = trabalhador.erros();
    ASSERT_EQ(::kill(servidor, SIGSTOP), 0);
    EXPECT_TRUE(trabalhador.espereErros(errosAntes, MsCorteChamada)) << "a call on the frozen server held the process";
    ::kill(servidor, SIGCONT);
    EXPECT_TRUE(trabalhador.espereFeitos(trabalhador.feitos(), MsPrimeiroTrabalho)) << trabalhador.ultimoErro().toStdString();
    trabalhador.mate();
    confiraBanco({{trabalhador.nome(), trabalhador.feitos()}});
}

TEST_F(ServidorEstacaoTest, AServerThatDiedIsStartedAgainByTheNextAttach) {
    Trabalhador um(banco_, QStringLiteral("UM"));
    Trabalhador dois(banco_, QStringLiteral("DOIS"));
    ASSERT_TRUE(um.espereFeitos(0, MsPrimeiroTrabalho)) << um.ultimoErro().toStdString();
    ASSERT_TRUE(dois.espereFeitos(0, MsPrimeiroTrabalho)) << dois.ultimoErro().toStdString();
    // The Firebird server killed, its supervisor killed, its supervisor asked to stop.
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        const long supervisor = SupervisorServidorBanco(estacao());
        ASSERT_GT(supervisor, 0);
        const pid_t servidor = servidorDoSupervisor(supervisor);
        ASSERT_GT(servidor, 0);
        if (vez == 0) ::kill(servidor, SIGKILL);
        else if (vez == 1) ::kill(pid_t(supervisor), SIGKILL);
        else ASSERT_TRUE(PareServidorEstacao(estacao()));
        ASSERT_TRUE(EspereAte([&] { return !vivo(servidor); }, MsServidorTerminar));
        // The next attach of either starts another, and both work through it.
        long novo = 0;
        EXPECT_TRUE(EspereAte(
            [&] {
                novo = SupervisorServidorBanco(estacao());
                return novo > 0 && novo != supervisor;
            },
            MsPrimeiroTrabalho));
        const int antesUm = um.feitos(), antesDois = dois.feitos();
        EXPECT_TRUE(um.espereFeitos(antesUm, MsPrimeiroTrabalho)) << um.ultimoErro().toStdString();
        EXPECT_TRUE(dois.espereFeitos(antesDois, MsPrimeiroTrabalho)) << dois.ultimoErro().toStdString();
    }
    um.mate();
    dois.mate();
    confiraBanco({{um.nome(), um.feitos()}, {dois.nome(), dois.feitos()}});
}

TEST_F(ServidorEstacaoTest, TheServerListensOnTheLoopbackOnlyAndEndsWhenNoStationProcessIsLeft) {
    const QFile::Permissions soDono = QFile::ReadOwner | QFile::WriteOwner;
    EXPECT_EQ(QFile::permissions(PastaMotorEstacao(estacao()) + u'/' + QLatin1String(ArquivoSenhaServidorBanco)) &
                  ~(QFile::ReadUser | QFile::WriteUser),
              soDono);
    auto trabalhador = std::make_unique<Trabalhador>(banco_, QStringLiteral("SO"));
    ASSERT_TRUE(trabalhador->espereFeitos(0, MsPrimeiroTrabalho)) << trabalhador->ultimoErro().toStdString();
    const long supervisor = SupervisorServidorBanco(estacao());
    ASSERT_GT(supervisor, 0);
    const pid_t servidor = servidorDoSupervisor(supervisor);
    ASSERT_GT(servidor, 0);
    // Every socket the server listens on is bound to 127.0.0.1.
    QFile portaGravada(PastaMotorEstacao(estacao()) + u'/' + QLatin1String(ArquivoPortaServidorBanco));
    ASSERT_TRUE(portaGravada.open(QIODevice::ReadOnly));
    const int porta = portaGravada.readAll().simplified().split(' ').value(0).toInt();
    ASSERT_GT(porta, 0);
    QFile tcp(QStringLiteral("/proc/net/tcp"));
    ASSERT_TRUE(tcp.open(QIODevice::ReadOnly));
    const QByteArray sufixo = ':' + QByteArray::number(porta, 16).toUpper().rightJustified(4, '0');
    int escutas = 0;
    for (const QByteArray& linha : tcp.readAll().split('\n')) {
        const QList<QByteArray> c = linha.simplified().split(' ');
        if (c.size() < 4 || !c[1].endsWith(sufixo) || c[3] != "0A") continue;  // 0A: listening
        ++escutas;
        EXPECT_EQ(c[1], "0100007F" + sufixo);
    }
    EXPECT_GT(escutas, 0);
    // The last station process killed: the server ends by itself.
    trabalhador.reset();
    EXPECT_TRUE(EspereAte([&] { return SupervisorServidorBanco(estacao()) == 0; }, MsServidorTerminar));
    EXPECT_TRUE(EspereAte([&] { return !vivo(servidor); }, MsServidorTerminar));
}

TEST_F(ServidorEstacaoTest, TheLastStationProcessToEndInOrderLeavesNoServerBehind) {
    Trabalhador primeiro(banco_, QStringLiteral("PRIMEIRO"));
    Trabalhador ultimo(banco_, QStringLiteral("ULTIMO"));
    ASSERT_TRUE(primeiro.espereFeitos(0, MsPrimeiroTrabalho)) << primeiro.ultimoErro().toStdString();
    ASSERT_TRUE(ultimo.espereFeitos(0, MsPrimeiroTrabalho)) << ultimo.ultimoErro().toStdString();
    const long supervisor = SupervisorServidorBanco(estacao());
    ASSERT_GT(supervisor, 0);
    const pid_t servidor = servidorDoSupervisor(supervisor);
    ASSERT_GT(servidor, 0);
    // One ending leaves the server to the other.
    ASSERT_TRUE(primeiro.termine(MsServidorTerminar)) << primeiro.ultimoErro().toStdString();
    EXPECT_EQ(SupervisorServidorBanco(estacao()), supervisor);
    const int antes = ultimo.feitos();
    EXPECT_TRUE(ultimo.espereFeitos(antes, MsParaSeguir)) << ultimo.ultimoErro().toStdString();
    // The last one's end is the server's: the moment it has ended, nothing holds the files.
    ASSERT_TRUE(ultimo.termine(MsServidorTerminar)) << ultimo.ultimoErro().toStdString();
    EXPECT_EQ(SupervisorServidorBanco(estacao()), 0);
    EXPECT_FALSE(vivo(servidor));
    confiraBanco({{primeiro.nome(), primeiro.feitos()}, {ultimo.nome(), ultimo.feitos()}});
}

// A station laid out before its server was: its programs, started together, each set the server
// up at their start. One does it, the others find it done; none fails and none writes a second
// password over the one a supervisor may have read.
TEST(ServidorEstacaoPreparo, ProgramsSettingTheServerUpTogetherAllFindItDone) {
    for (int rodada = 0; rodada < 5; ++rodada) {
        SCOPED_TRACE(rodada);
        QTemporaryDir pasta;
        ASSERT_TRUE(QDir().mkpath(PastaMotorEstacao(pasta.path())));
        constexpr int Programas = 6;
        std::atomic<int> prontos{0};
        std::atomic<bool> largue{false};
        std::vector<std::thread> programas;
        std::vector<int> feitos(Programas, -1);
        std::vector<QString> motivos(Programas);
        for (int i = 0; i < Programas; ++i)
            programas.emplace_back([&, i] {
                ++prontos;
                while (!largue) std::this_thread::yield();
                feitos[i] = PrepareServidorEstacao(pasta.path(), &motivos[i]) ? 1 : 0;
            });
        ASSERT_TRUE(EspereAte([&] { return prontos == Programas; }, 30000));
        largue = true;
        for (std::thread& t : programas) t.join();
        for (int i = 0; i < Programas; ++i) EXPECT_EQ(feitos[i], 1) << motivos[i].toStdString();
        QFile senha(PastaMotorEstacao(pasta.path()) + u'/' + QLatin1String(ArquivoSenhaServidorBanco));
        ASSERT_TRUE(senha.open(QIODevice::ReadOnly));
        const QByteArray lida = senha.readAll();
        EXPECT_EQ(lida.size(), 33) << "one password, whole";
        // Set up once: a later start keeps it.
        ASSERT_TRUE(PrepareServidorEstacao(pasta.path()));
        senha.seek(0);
        EXPECT_EQ(senha.readAll(), lida);
        EXPECT_EQ(QFileInfo(senha).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }
}

}  // namespace
