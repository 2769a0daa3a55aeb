#include "data/servidor_estacao.h"

#include "data/motor_estacao.h"

#include "common/arquivo_substituto.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An engine on a machine with every core busy may take this long to start or to answer.
constexpr int MsInicioServidor = 30000;
constexpr int MsTravas = 30000;

QString arquivoMotor(const QString& pastaEstacao, const char* nome) {
    return PastaMotorEstacao(pastaEstacao) + u'/' + QLatin1String(nome);
}

QString pastaRaizServidor(const QString& pastaEstacao) { return arquivoMotor(pastaEstacao, PastaServidorBanco); }

// A lock file's descriptor, not passed to the programs this process starts.
int abraTrava(const QString& arquivo) {
    return ::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

// flock with a limit: a holder that never lets go is a failure, not a hang.
bool trave(int fd, int modo, int limiteMs) {
    QElapsedTimer relogio;
    relogio.start();
    while (::flock(fd, modo | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || relogio.elapsed() > limiteMs) return false;
        QThread::msleep(10);
    }
    return true;
}

// The pid a live supervisor wrote in its life lock; 0 when none holds it.
long pidVivo(const QString& pastaEstacao) {
    const int fd = ::open(QFile::encodeName(arquivoMotor(pastaEstacao, TravaVidaServidorBanco)).constData(),
                          O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    long pid = 0;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        // Its pid is written right after it took the lock.
        for (int vez = 0; pid <= 0 && vez < 50; ++vez) {
            char texto[32] = {};
            const ssize_t n = ::pread(fd, texto, sizeof texto - 1, 0);
            if (n > 0 && texto[n - 1] == '\n') pid = std::strtol(texto, nullptr, 10);
            if (pid <= 0) QThread::msleep(10);
        }
        if (pid <= 0) pid = -1;  // alive, its pid unknown
    }
    ::close(fd);
    return pid;
}

// The port the live supervisor pid recorded; 0 when the file is not its.
int portaDe(const QString& pastaEstacao, long pid) {
    QFile f(arquivoMotor(pastaEstacao, ArquivoPortaServidorBanco));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> campos = f.read(64).simplified().split(' ');
    if (campos.size() != 2 || campos[1].toLong() != pid) return 0;
    bool ok = false;
    const int porta = campos[0].toInt(&ok);
    return ok && porta > 0 && porta < 65536 ? porta : 0;
}

QString leiaSenha(const QString& pastaEstacao) {
    QFile f(arquivoMotor(pastaEstacao, ArquivoSenhaServidorBanco));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.read(256).trimmed());
}

QString programaSupervisor() {
    const QString nome = QLatin1String(ProgramaServidorBanco);
    QStringList pastas;
    if (QCoreApplication::instance()) pastas << QCoreApplication::applicationDirPath();
    pastas << QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
#ifdef PDV_PASTA_PROGRAMAS
    pastas << QStringLiteral(PDV_PASTA_PROGRAMAS);
#endif
    for (const QString& p : pastas)
        if (!p.isEmpty() && QFileInfo(p + u'/' + nome).isExecutable()) return p + u'/' + nome;
    return {};
}

// The process's road and its hold on the clients' lock, taken at the first attach.
struct Estrada {
    std::mutex trava;
    bool lida = false;
    QString estacao;
    int fdClientes = -1;
};
Estrada& estrada() {
    static Estrada* e = new Estrada;  // outlives static connections
    return *e;
}

// The last station process to end in order ends the server too, so that what runs after it (a
// maintenance run, a test reading the files in-process) finds the files free. Others leave it be.
void libereEstrada() {
    Estrada& e = estrada();
    if (e.fdClientes < 0) return;
    ::flock(e.fdClientes, LOCK_UN);
    if (::flock(e.fdClientes, LOCK_EX | LOCK_NB) == 0) PareServidorEstacao(e.estacao);
    ::close(e.fdClientes);
    e.fdClientes = -1;
}

// Starts the supervisor detached from this process (its own session, its output in the server's
// log, only the readiness pipe passed) and waits for its word. Under the start lock.
int inicieSupervisor(const QString& pastaEstacao, QString& erro) {
    const QString programa = programaSupervisor();
    if (programa.isEmpty()) {
        erro = QStringLiteral("program %1 not found").arg(QLatin1String(ProgramaServidorBanco));
        return 0;
    }
    const QByteArray caminho = QFile::encodeName(programa);
    const QByteArray estacao = QFile::encodeName(QDir(pastaEstacao).absolutePath());
    const QByteArray log = QFile::encodeName(pastaRaizServidor(pastaEstacao) + QStringLiteral("/supervisor.log"));
    char* const argv[] = {const_cast<char*>(caminho.constData()), const_cast<char*>(estacao.constData()), nullptr};
    int pronto[2];
    if (::pipe2(pronto, O_CLOEXEC) != 0) {
        erro = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return 0;
    }
    const pid_t filho = ::fork();
    if (filho == 0) {
        // Only async-signal-safe calls from here to exec.
        ::setsid();
        if (::fork() != 0) ::_exit(0);
        sigset_t nenhum;
        sigemptyset(&nenhum);
        ::sigprocmask(SIG_SETMASK, &nenhum, nullptr);
        struct sigaction padrao {};
        padrao.sa_handler = SIG_DFL;
        for (const int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGQUIT, SIGCHLD}) ::sigaction(s, &padrao, nullptr);
        const int nulo = ::open("/dev/null", O_RDONLY);
        if (nulo >= 0) ::dup2(nulo, 0);
        const int saida = ::open(log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (saida >= 0) {
            ::dup2(saida, 1);
            ::dup2(saida, 2);
        }
        if (pronto[1] == 3) ::fcntl(3, F_SETFD, 0);
        else ::dup2(pronto[1], 3);
        ::close_range(4, ~0U, 0);
        ::execv(caminho.constData(), argv);
        ::_exit(127);
    }
    ::close(pronto[1]);
    if (filho < 0) {
        ::close(pronto[0]);
        erro = QStringLiteral("fork: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return 0;
    }
    while (::waitpid(filho, nullptr, 0) < 0 && errno == EINTR) {}
    QByteArray resposta;
    QElapsedTimer relogio;
    relogio.start();
    while (!resposta.contains('\n') && resposta.size() < 64 && relogio.elapsed() < MsInicioServidor) {
        pollfd p{pronto[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        char bloco[64];
        const ssize_t n = ::read(pronto[0], bloco, sizeof bloco);
        if (n <= 0) break;
        resposta.append(bloco, int(n));
    }
    ::close(pronto[0]);
    const QList<QByteArray> campos = resposta.simplified().split(' ');
    bool ok = false;
    const int porta = campos.size() == 2 && campos[0] == "OK" ? campos[1].toInt(&ok) : 0;
    if (ok && porta > 0 && porta < 65536) return porta;
    erro = QStringLiteral("the station's database server did not start (see %1)").arg(QFile::decodeName(log));
    return 0;
}

// The port of the station's server, started when none runs.
int garantaServidor(const QString& pastaEstacao, QString& erro) {
    long pid = pidVivo(pastaEstacao);
    if (pid != 0) {
        // A supervisor alive: its port is recorded once its server answers.
        QElapsedTimer relogio;
        relogio.start();
        for (; pid != 0 && relogio.elapsed() < MsInicioServidor; pid = pidVivo(pastaEstacao)) {
            if (const int porta = portaDe(pastaEstacao, pid)) return porta;
            QThread::msleep(20);
        }
        if (pid != 0) {
            erro = QStringLiteral("the station's database server does not record its port");
            return 0;
        }
    }
    const int inicio = abraTrava(arquivoMotor(pastaEstacao, TravaInicioServidorBanco));
    if (inicio < 0 || !trave(inicio, LOCK_EX, MsInicioServidor + MsTravas)) {
        if (inicio >= 0) ::close(inicio);
        erro = QStringLiteral("the station's database server start lock is not free");
        return 0;
    }
    int porta = 0;
    pid = pidVivo(pastaEstacao);
    if (pid != 0) {
        QElapsedTimer relogio;
        relogio.start();
        for (; pid != 0 && !(porta = portaDe(pastaEstacao, pid)) && relogio.elapsed() < MsInicioServidor;
             pid = pidVivo(pastaEstacao))
            QThread::msleep(20);
    }
    if (!porta) porta = inicieSupervisor(pastaEstacao, erro);
    ::close(inicio);
    return porta;
}

// The owner's only, on the disk before its name is: the set-up's files are taken as done once
// they are there. Written under the start lock, so the partial name is this writer's alone.
bool escrevaArquivo(const QString& arquivo, const QByteArray& conteudo) {
    const QString parcial = arquivo + QStringLiteral(".parcial");
    const int fd = ::open(QFile::encodeName(parcial).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool escrito = ::fchmod(fd, 0600) == 0 && ::write(fd, conteudo.constData(), size_t(conteudo.size())) == conteudo.size() &&
                         ::fsync(fd) == 0;
    ::close(fd);
    if (!escrito || ::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(arquivo).constData()) != 0)
        return false;
    SincronizePastaDoArquivo(arquivo);
    return true;
}

bool prepareSobTravaInicio(const QString& pastaEstacao, const QString& raiz, QString* erro) {
    auto falhe = [&](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    if (!DisponhaMotorInstalado(raiz, erro)) return false;
    const QString seguranca = arquivoMotor(pastaEstacao, BaseSegurancaServidorBanco);
    if (!QFileInfo::exists(seguranca)) {
        QString origem;
        for (const char* c : {"/var/lib/firebird/3.0/system/security3.fdb", "/opt/firebird/security3.fdb"})
            if (QFileInfo::exists(QString::fromLatin1(c))) origem = QString::fromLatin1(c);
        if (origem.isEmpty()) return falhe(QStringLiteral("the installed Firebird server's security database was not found"));
        QFile f(origem);
        const qint64 limite = 64 * 1024 * 1024;
        const QByteArray base = f.open(QIODevice::ReadOnly) && f.size() <= limite ? f.read(limite) : QByteArray();
        if (base.isEmpty() || base.size() != f.size() || !escrevaArquivo(seguranca, base))
            return falhe(QStringLiteral("cannot copy the security database into ") + raiz);
    }
    // Written last: a station without it has no server set up.
    const QString senha = arquivoMotor(pastaEstacao, ArquivoSenhaServidorBanco);
    if (QFileInfo::exists(senha)) return true;
    QByteArray aleatoria(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(aleatoria.data()), aleatoria.size() / 4);
    if (!escrevaArquivo(senha, aleatoria.toHex() + '\n')) return falhe(QStringLiteral("cannot write ") + senha);
    return true;
}

}  // namespace

bool PrepareServidorEstacao(const QString& pastaEstacao, QString* erro) {
    // Two programs of a station laid out before its server was may both set it up at their start:
    // one does it, the other then finds it done.
    if (!QDir().mkpath(PastaMotorEstacao(pastaEstacao))) {
        if (erro) *erro = QStringLiteral("cannot create ") + PastaMotorEstacao(pastaEstacao);
        return false;
    }
    const int inicio = abraTrava(arquivoMotor(pastaEstacao, TravaInicioServidorBanco));
    if (inicio < 0 || !trave(inicio, LOCK_EX, MsInicioServidor + MsTravas)) {
        if (inicio >= 0) ::close(inicio);
        if (erro) *erro = QStringLiteral("the station's database server start lock is not free");
        return false;
    }
    const bool feito = prepareSobTravaInicio(pastaEstacao, pastaRaizServidor(pastaEstacao), erro);
    ::close(inicio);
    return feito;
}

bool UseServidorDaEstacao(const QString& pastaEstacao) {
    UseMotorDaEstacao(pastaEstacao);
    const QString pasta = QDir(pastaEstacao).absolutePath();
    if (!QFileInfo::exists(PastaMotorEstacao(pasta) + QStringLiteral("/firebird.conf"))) return false;
    // A station laid out before its server was: set up now.
    if (QString motivo;
        !QFileInfo::exists(arquivoMotor(pasta, ArquivoSenhaServidorBanco)) && !PrepareServidorEstacao(pasta, &motivo)) {
        std::fprintf(stderr, "the station's database server could not be set up: %s\n", qPrintable(motivo));
        return false;
    }
    Estrada& e = estrada();
    std::lock_guard<std::mutex> trava(e.trava);
    e.lida = true;
    e.estacao = pasta;
    qputenv(VariavelServidorBanco, QFile::encodeName(pasta));
    return true;
}

QString EstacaoDoServidorBanco() {
    Estrada& e = estrada();
    std::lock_guard<std::mutex> trava(e.trava);
    if (!e.lida) {
        // A program a station process started goes the same road.
        e.lida = true;
        const QString pasta = qEnvironmentVariable(VariavelServidorBanco);
        if (!pasta.isEmpty() && QFileInfo::exists(arquivoMotor(pasta, ArquivoSenhaServidorBanco))) e.estacao = pasta;
    }
    return e.estacao;
}

bool AcesseServidorBanco(const QString& arquivo, AcessoServidorBanco& acesso, QString& erro) {
    const QString estacao = EstacaoDoServidorBanco();
    if (estacao.isEmpty()) {
        erro = QStringLiteral("no station database server for this process");
        return false;
    }
    {
        // Held for the process's life: the supervisor keeps the server while anyone holds it.
        Estrada& e = estrada();
        std::lock_guard<std::mutex> trava(e.trava);
        if (e.fdClientes < 0) {
            const int fd = abraTrava(arquivoMotor(estacao, TravaClientesServidorBanco));
            if (fd < 0 || !trave(fd, LOCK_SH, MsTravas)) {
                if (fd >= 0) ::close(fd);
                erro = QStringLiteral("the station's database clients lock is not free");
                return false;
            }
            e.fdClientes = fd;
            std::atexit(libereEstrada);
        }
    }
    const QString senha = leiaSenha(estacao);
    if (senha.isEmpty()) {
        erro = QStringLiteral("the station's database password cannot be read");
        return false;
    }
    const int porta = garantaServidor(estacao, erro);
    if (!porta) return false;
    acesso.banco = QStringLiteral("127.0.0.1/%1:").arg(porta) + QFileInfo(arquivo).absoluteFilePath();
    acesso.senha = senha;
    return true;
}

long SupervisorServidorBanco(const QString& pastaEstacao) { return std::max(0L, pidVivo(pastaEstacao)); }

bool PareServidorEstacao(const QString& pastaEstacao, int limiteMs) {
    QElapsedTimer relogio;
    relogio.start();
    const long pid = pidVivo(pastaEstacao);
    if (pid <= 0) return pid == 0;
    // Only the one asked: a supervisor a client started after it is left alone.
    ::kill(pid_t(pid), SIGTERM);
    for (long agora = pid; agora == pid || agora < 0; agora = pidVivo(pastaEstacao)) {
        if (relogio.elapsed() > limiteMs) return false;
        QThread::msleep(20);
    }
    return true;
}
