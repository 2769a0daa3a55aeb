#include "common/processos.h"

#include "support/estacao_temporaria.h"
#include "support/processo_filho.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The state letter and the parent of a process from /proc; false when it is gone.
bool estadoProcesso(pid_t pid, char& estado, pid_t& pai) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray linha = stat.readAll();
    const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 2) return false;
    estado = campos[0].isEmpty() ? '?' : campos[0][0];
    pai = pid_t(campos[1].toInt());
    return true;
}

bool processoVivo(pid_t pid) {
    char estado = 0;
    pid_t pai = 0;
    return estadoProcesso(pid, estado, pai) && estado != 'Z' && estado != 'X';
}

QList<pid_t> filhosDe(pid_t pai) {
    QList<pid_t> filhos;
    for (const QString& nome : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        const pid_t pid = pid_t(nome.toInt(&numero));
        char estado = 0;
        pid_t dele = 0;
        if (numero && estadoProcesso(pid, estado, dele) && dele == pai) filhos << pid;
    }
    return filhos;
}

}  // namespace

TEST(Processos, ArgumentsReachTheProgramAsTheyAre) {
    EstacaoTemporaria estacao;
    const QString p = estacao.pasta();
    const QStringList nomes = {
        "com espaço", "aspas \"duplas\"", "aspas 'simples'", "a; touch INVADIU",
        "$(touch INVADIU)", "`touch INVADIU`", "a && b | c > d", "*",
    };
    QStringList argumentos;
    for (const QString& n : nomes) argumentos += p + n;
    EXPECT_EQ(ExecuteEAguarde(QStringLiteral("touch"), argumentos, 10000), 0);
    for (const QString& n : nomes) EXPECT_TRUE(QFileInfo::exists(p + n)) << n.toStdString();
    EXPECT_FALSE(QFileInfo::exists(p + "INVADIU"));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("INVADIU")));
}

TEST(Processos, ExecuteEAguardeGivesTheExitCode) {
    const struct { const char* programa; QStringList argumentos; int resultado; } casos[] = {
        {"true", {}, 0},
        {"false", {}, 1},
        {"sh", {"-c", "exit 7"}, 7},
        {"sh", {"-c", "kill -9 $$"}, ProcessoInterrompido},
        {"programa-que-nao-existe", {}, ProcessoNaoIniciado},
        {"", {}, ProcessoNaoIniciado},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ExecuteEAguarde(QString::fromLatin1(c.programa), c.argumentos, 10000), c.resultado)
            << c.programa << ' ' << c.argumentos.join(' ').toStdString();
    }
}

TEST(Processos, WaitEndsAtItsLimit) {
    EXPECT_EQ(ExecuteEAguarde(QStringLiteral("sleep"), {"30"}, 50), ProcessoTempoEsgotado);
}

TEST(Processos, ExecuteComandoDoesNotWait) {
    EstacaoTemporaria estacao;
    const QString marca = estacao.pasta() + "INICIADO; sim";
    EXPECT_TRUE(ExecuteComando(QStringLiteral("touch"), {marca}));
    QDeadlineTimer limite(10000);
    while (!QFileInfo::exists(marca) && !limite.hasExpired()) QThread::msleep(5);
    EXPECT_TRUE(QFileInfo::exists(marca));
    EXPECT_FALSE(ExecuteComando(QStringLiteral("programa-que-nao-existe"), {}));
}

// A till that holds its databases and lock files open starts a simulator or a manager, then is
// killed: the program it started kept none of those files and ends with it, so the till can
// start again at once.
TEST(Processos, AProgramTheTillStartsKeepsNoneOfItsFilesAndEndsWithIt) {
    const struct {
        const char* como;
        bool (*inicie)();
    } casos[] = {
        {"a simulator or manager kept by the till", [] {
             auto* p = new QProcess;  // lives until the till dies
             PrepareProcessoFilho(*p);
             p->start(QStringLiteral("sleep"), {QStringLiteral("60")});
             return p->waitForStarted();
         }},
        {"a program started without waiting", [] { return ExecuteComando(QStringLiteral("sleep"), {QStringLiteral("60")}); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        EstacaoTemporaria estacao;
        const QByteArray banco = QFile::encodeName(estacao.pasta() + "PEMUDB.FDB");
        const QString arquivoPid = estacao.pasta() + "PROGRAMA.PID";
        ProcessoFilho till([&](ProcessoFilho& f) {
            // Opened as a database engine opens its files: without close-on-exec.
            if (::open(banco.constData(), O_RDWR | O_CREAT, 0600) < 0 || !c.inicie()) return 1;
            const QList<pid_t> programas = filhosDe(::getpid());
            QFile pid(arquivoPid);
            if (programas.size() != 1 || !pid.open(QIODevice::WriteOnly) ||
                pid.write(QByteArray::number(programas[0])) <= 0)
                return 2;
            pid.close();
            f.avisePai();
            f.aguardePai(60000);
            return 0;
        });
        ASSERT_TRUE(till.aguardeFilho()) << "the till ended with " << till.espere();
        const pid_t programa = pid_t(estacao.leia("PROGRAMA.PID").toInt());
        ASSERT_GT(programa, 0);

        // Read once the program runs: between fork and exec the child still shows the till's.
        QDeadlineTimer exec(5000);
        const auto comando = [programa] {
            QFile f(QStringLiteral("/proc/%1/cmdline").arg(programa));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        while (!comando().startsWith("sleep") && !exec.hasExpired()) QThread::msleep(2);
        QStringList descritores =
            QDir(QStringLiteral("/proc/%1/fd").arg(programa)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        std::sort(descritores.begin(), descritores.end());
        EXPECT_EQ(descritores, (QStringList{"0", "1", "2"})) << "only its own standard input, output and error";

        till.mate();
        QDeadlineTimer limite(5000);
        while (processoVivo(programa) && !limite.hasExpired()) QThread::msleep(5);
        EXPECT_FALSE(processoVivo(programa)) << "the program outlived the till";
        if (processoVivo(programa)) ::kill(programa, SIGKILL);
    }
}

// A simulator's process file names a running process only while that process is really its: a
// process already dead and not yet reaped, or one that took the number after the file was
// written, is not (a till started again would otherwise use a dead simulator and wait on it).
TEST(Processos, AProcessFileNamesOnlyTheLivingProcessThatWroteIt) {
    EstacaoTemporaria estacao;
    const QString arquivo = estacao.pasta() + QStringLiteral("SIMULADOR.PID");
    const auto grave = [&](qint64 pid) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::number(pid));
    };
    QProcess vivo;
    vivo.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(vivo.waitForStarted());
    grave(vivo.processId());
    EXPECT_TRUE(ProcessoDoArquivoVivo(arquivo));
    vivo.kill();
    vivo.waitForFinished();

    // The file a process writes of itself names it by its number and its start. The clock stepped
    // an hour forward since (the file's date an hour behind it) changes nothing; a number with
    // another start is another process's.
    ASSERT_TRUE(GraveArquivoProcesso(arquivo));
    const QList<QByteArray> partes = estacao.leia("SIMULADOR.PID").simplified().split(' ');
    ASSERT_EQ(partes.size(), 2);
    EXPECT_EQ(partes[0].toLongLong(), qint64(::getpid()));
    EXPECT_TRUE(ProcessoDoArquivoVivo(arquivo));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(ProcessoDoArquivoVivo(arquivo)) << "the clock stepped forward since it was written";
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(partes[0] + ' ' + QByteArray::number(partes[1].toLongLong() + 1));
    }
    EXPECT_FALSE(ProcessoDoArquivoVivo(arquivo)) << "the number given to another process";

    // Dead, its parent not having reaped it yet.
    const pid_t zumbi = ::fork();
    if (zumbi == 0) ::_exit(0);
    ASSERT_GT(zumbi, 0);
    char estado = '?';
    pid_t pai = 0;
    for (int i = 0; i < 500 && !(estadoProcesso(zumbi, estado, pai) && estado == 'Z'); ++i) QThread::msleep(2);
    ASSERT_EQ(estado, 'Z');
    grave(zumbi);
    EXPECT_FALSE(ProcessoDoArquivoVivo(arquivo));
    ::waitpid(zumbi, nullptr, 0);
    EXPECT_FALSE(ProcessoDoArquivoVivo(arquivo));
}
