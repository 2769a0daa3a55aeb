// A new database is filled without synchronous writes and switched to them once complete; its
// marker makes a database that a crash left half-made (or never made) be made again from nothing,
// and a complete one is never touched.
#include "data/automacao/esquema_automacao.h"
#include "data/banco_novo.h"
#include "data/conexao.h"

#include "banco_temporario.h"

#include <QFile>
#include <QProcess>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

int tabelasDoUsuario(Conexao& c) {
    Consulta q(&c);
    q.definaSQL("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0");
    EXPECT_TRUE(q.abra()) << q.erro().texto().toStdString();
    const int n = q.campo("N").inteiro();
    q.feche();
    c.transacaoPadrao().confirme();
    return n;
}

class BancoNovoTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString arquivo = dir.filePath("NOVO.FDB");
    Conexao conexao;
    void SetUp() override { conexao.BancoDados = arquivo; }
};

}  // namespace

TEST_F(BancoNovoTest, CriadoSemEscritaSincronaEMarcadoAteSerConcluido) {
    ASSERT_TRUE(CrieBancoNovo(conexao)) << conexao.erro().texto().toStdString();
    EXPECT_TRUE(QFile::exists(MarcaBancoIncompleto(arquivo)));
    EXPECT_EQ(conexao.escritaSincrona(), 0);
    RodeComandos(conexao, {"CREATE TABLE T (A INTEGER)", "INSERT INTO T VALUES (1)"});
    ASSERT_TRUE(ConcluaBancoNovo(conexao));
    EXPECT_FALSE(QFile::exists(MarcaBancoIncompleto(arquivo)));
    EXPECT_EQ(conexao.escritaSincrona(), 1);  // the header changed under the open attachment
    ASSERT_TRUE(conexao.desconecte());
    ASSERT_TRUE(conexao.conecte());
    EXPECT_EQ(conexao.escritaSincrona(), 1);
    EXPECT_EQ(tabelasDoUsuario(conexao), 1);
    // Complete: the next start makes nothing again, and a database already there is never replaced.
    EXPECT_FALSE(RecrieBancoIncompleto(conexao));
    EXPECT_EQ(tabelasDoUsuario(conexao), 1);
    EXPECT_TRUE(ConcluaBancoNovo(conexao));
    Conexao outra;
    outra.BancoDados = arquivo;
    EXPECT_FALSE(CrieBancoNovo(outra));
}

// The filling stopped half-way (a crash, a failed upgrade): the marker is still there, and the
// next start makes the database again from nothing; also when the crash came before the file.
TEST_F(BancoNovoTest, MeioFeitoEhRefeitoDoZero) {
    ASSERT_TRUE(CrieBancoNovo(conexao));
    RodeComandos(conexao, {"CREATE TABLE METADE (A INTEGER)"});
    ASSERT_TRUE(conexao.desconecte());

    Conexao reinicio;
    reinicio.BancoDados = arquivo;
    ASSERT_TRUE(reinicio.conecte());
    ASSERT_TRUE(RecrieBancoIncompleto(reinicio)) << reinicio.erro().texto().toStdString();
    EXPECT_TRUE(reinicio.conectada());
    EXPECT_EQ(tabelasDoUsuario(reinicio), 0);
    EXPECT_EQ(reinicio.escritaSincrona(), 0);
    EXPECT_TRUE(QFile::exists(MarcaBancoIncompleto(arquivo)));
    ASSERT_TRUE(ConcluaBancoNovo(reinicio));
    ASSERT_TRUE(reinicio.desconecte());

    ASSERT_TRUE(QFile::remove(arquivo));
    QFile marca(MarcaBancoIncompleto(arquivo));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    Conexao semArquivo;
    semArquivo.BancoDados = arquivo;
    EXPECT_FALSE(semArquivo.conecte());
    ASSERT_TRUE(RecrieBancoIncompleto(semArquivo));
    EXPECT_EQ(tabelasDoUsuario(semArquivo), 0);
}

// Another process making or filling the database holds its marker: a start that finds the marker
// then waits for it, and keeps what it made; only when that process died is it made again.
TEST_F(BancoNovoTest, WhileAnotherProcessFillsItTheDatabaseIsNotMadeAgainUnderIt) {
    ASSERT_TRUE(CrieBancoNovo(conexao));
    RodeComandos(conexao, {"CREATE TABLE CHEIA (A INTEGER)"});
    ASSERT_TRUE(ConcluaBancoNovo(conexao));
    ASSERT_TRUE(conexao.desconecte());
    for (bool conclui : {true, false}) {
        SCOPED_TRACE(conclui);
        // The other filler: the marker back, locked through a description of its own.
        QFile marca(MarcaBancoIncompleto(arquivo));
        ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
        marca.close();
        const int fd = ::open(QFile::encodeName(MarcaBancoIncompleto(arquivo)).constData(), O_RDWR);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        std::thread outro([&, fd] {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            if (conclui) QFile::remove(MarcaBancoIncompleto(arquivo));
            ::close(fd);  // it ends, or it dies
        });
        Conexao inicio;
        inicio.BancoDados = arquivo;
        ASSERT_TRUE(inicio.conecte());
        QElapsedTimer t;
        t.start();
        const bool refeito = RecrieBancoIncompleto(inicio);
        outro.join();
        EXPECT_GE(t.elapsed(), 500);
        EXPECT_EQ(refeito, !conclui);
        EXPECT_TRUE(inicio.conectada());
        EXPECT_EQ(tabelasDoUsuario(inicio), conclui ? 1 : 0);
        ASSERT_TRUE(ConcluaBancoNovo(inicio));
        ASSERT_TRUE(inicio.desconecte());
        if (!conclui) break;
    }
}

// The automation database is made the same way: complete, it writes synchronously and keeps what
// it holds; half-made, it is made again with its tables.
TEST_F(BancoNovoTest, BancoDaAutomacaoMeioFeitoEhRefeito) {
    ASSERT_TRUE(CrieBancoAutomacao(arquivo));
    EXPECT_FALSE(QFile::exists(MarcaBancoIncompleto(arquivo)));
    ASSERT_TRUE(conexao.conecte());
    EXPECT_EQ(conexao.escritaSincrona(), 1);
    const int tabelas = tabelasDoUsuario(conexao);
    EXPECT_GT(tabelas, 0);
    RodeComandos(conexao, {"CREATE TABLE SOBRA (A INTEGER)"});
    ASSERT_TRUE(conexao.desconecte());
    ASSERT_TRUE(CrieBancoAutomacao(arquivo));  // there already: kept
    ASSERT_TRUE(conexao.conecte());
    EXPECT_EQ(tabelasDoUsuario(conexao), tabelas + 1);
    ASSERT_TRUE(conexao.desconecte());

    QFile marca(MarcaBancoIncompleto(arquivo));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    ASSERT_TRUE(CrieBancoAutomacao(arquivo));
    EXPECT_FALSE(QFile::exists(MarcaBancoIncompleto(arquivo)));
    ASSERT_TRUE(conexao.conecte());
    EXPECT_EQ(tabelasDoUsuario(conexao), tabelas);
    EXPECT_EQ(conexao.escritaSincrona(), 1);
}

// A filling that cannot be ended says which step failed and why, and keeps the marker: the next
// start makes the database again.
TEST_F(BancoNovoTest, UmaConclusaoQueFalhaDizPorQueEGuardaAMarca) {
    ASSERT_TRUE(CrieBancoNovo(conexao)) << conexao.erro().texto().toStdString();
    ASSERT_TRUE(conexao.desconecte());
    ASSERT_TRUE(QFile::remove(arquivo));  // the engine finds no database to switch
    QString motivo;
    EXPECT_FALSE(ConcluaBancoNovo(conexao, &motivo));
    EXPECT_TRUE(motivo.startsWith(QStringLiteral("escrita síncrona não ligada: "))) << motivo.toStdString();
    EXPECT_GT(motivo.size(), QStringLiteral("escrita síncrona não ligada: ").size()) << "the engine's reason";
    EXPECT_TRUE(QFile::exists(MarcaBancoIncompleto(arquivo)));
}

// The engine leaves its database files open across exec: a program started while the database is
// open (by any means, here without this program's child preparation) keeps the file's lock, and
// the switch to synchronous writes reopens the file and locks it again.
TEST_F(BancoNovoTest, AProgramStartedWhileTheDatabaseIsOpenDoesNotKeepItFromBeingConcluded) {
    ASSERT_TRUE(CrieBancoNovo(conexao)) << conexao.erro().texto().toStdString();
    RodeComandos(conexao, {"CREATE TABLE T (A INTEGER)", "INSERT INTO T VALUES (1)"});
    QProcess filho;
    filho.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(filho.waitForStarted());
    QString motivo;
    EXPECT_TRUE(ConcluaBancoNovo(conexao, &motivo)) << motivo.toStdString();
    EXPECT_FALSE(QFile::exists(MarcaBancoIncompleto(arquivo)));
    filho.kill();
    filho.waitForFinished();
}

