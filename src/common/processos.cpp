#include "common/processos.h"

#include "common/arquivo_substituto.h"

#include "common/caminhos.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <memory>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace {

// A program named with a folder is another system's file: found whatever its case.
QString programaAchado(const QString& programa) {
    return programa.contains('/') || programa.contains('\\') ? encontreArquivo(programa) : programa;
}

#ifdef Q_OS_UNIX
// Every descriptor above standard error closes at the exec. Close-on-exec rather than close:
// the pipe that reports a failed exec must stay open until then.
void fecheDescritoresNoExec() {
#ifdef Q_OS_LINUX
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
    rlimit limite{};
    const int ultimo = ::getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur < 1048576 ? int(limite.rlim_cur)
                                                                                             : 1048576;
    for (int fd = 3; fd < ultimo; ++fd) {
        const int marcas = ::fcntl(fd, F_GETFD);
        if (marcas >= 0 && !(marcas & FD_CLOEXEC)) ::fcntl(fd, F_SETFD, marcas | FD_CLOEXEC);
    }
}

// Runs in the child between fork and exec: only calls that are safe there.
void prepareFilhoAposFork(pid_t pai) {
    // This program blocks the stop signals for its own handling; the child must get them.
    sigset_t nenhum;
    sigemptyset(&nenhum);
    ::sigprocmask(SIG_SETMASK, &nenhum, nullptr);
#ifdef Q_OS_LINUX
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent died before the request: no signal will come.
    if (::getppid() != pai) ::_exit(127);
#else
    (void)pai;
#endif
    fecheDescritoresNoExec();
}
#endif

}  // namespace

void PrepareProcessoFilho(QProcess& processo) {
#ifdef Q_OS_UNIX
    const pid_t pai = ::getpid();
    processo.setChildProcessModifier([pai] { prepareFilhoAposFork(pai); });
#else
    Q_UNUSED(processo);
#endif
}

namespace {

// Started and not waited for; nullptr when it did not start. Not detached: a detached program's
// parent is gone at once and it would keep running after the till. Owned by the application, it
// is ended with it.
QProcess* inicieSemEsperar(const QString& programa, const QStringList& argumentos) {
    if (programa.isEmpty()) return nullptr;
    QCoreApplication* aplicacao = QCoreApplication::instance();
    auto* processo = new QProcess(aplicacao && aplicacao->thread() == QThread::currentThread() ? aplicacao : nullptr);
    PrepareProcessoFilho(*processo);
    processo->setProcessChannelMode(QProcess::ForwardedChannels);
    processo->setStandardInputFile(QProcess::nullDevice());
    processo->start(programaAchado(programa), argumentos);
    if (processo->waitForStarted()) return processo;
    delete processo;
    return nullptr;
}

}  // namespace

bool ExecuteComando(const QString& programa, const QStringList& argumentos) {
    QProcess* processo = inicieSemEsperar(programa, argumentos);
    if (!processo) return false;
    QObject::connect(processo, &QProcess::finished, processo, &QObject::deleteLater);
    return true;
}

bool ExecuteComLimite(const QString& programa, const QStringList& argumentos, int limiteMs,
                      const std::function<void(int resultado)>& terminou) {
    QProcess* processo = inicieSemEsperar(programa, argumentos);
    if (!processo) return false;
    auto esgotado = std::make_shared<bool>(false);
    auto* prazo = new QTimer(processo);
    prazo->setSingleShot(true);
    QObject::connect(prazo, &QTimer::timeout, processo, [processo, esgotado] {
        *esgotado = true;
        processo->kill();
    });
    prazo->start(qMax(limiteMs, 0));
    QObject::connect(processo, &QProcess::finished, processo,
                     [processo, esgotado, terminou](int codigo, QProcess::ExitStatus estado) {
                         if (terminou)
                             terminou(*esgotado ? ProcessoTempoEsgotado
                                                : estado != QProcess::NormalExit ? ProcessoInterrompido : codigo);
                         processo->deleteLater();
                     });
    return true;
}

int ExecuteEAguarde(const QString& programa, const QStringList& argumentos, int limiteMs) {
    if (programa.isEmpty()) return ProcessoNaoIniciado;
    QProcess processo;
    PrepareProcessoFilho(processo);
    processo.setProcessChannelMode(QProcess::ForwardedChannels);
    processo.setStandardInputFile(QProcess::nullDevice());
    processo.start(programaAchado(programa), argumentos);
    if (!processo.waitForStarted()) return ProcessoNaoIniciado;
    if (!processo.waitForFinished(qMax(limiteMs, 0))) {
        processo.kill();
        processo.waitForFinished();
        return ProcessoTempoEsgotado;
    }
    if (processo.exitStatus() != QProcess::NormalExit) return ProcessoInterrompido;
    return processo.exitCode();
}

void ProcesseMensagens() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void EncerreProcesso(QProcess& processo) {
    if (processo.state() == QProcess::NotRunning) return;
    processo.terminate();
    if (!processo.waitForFinished(3000)) {
        processo.kill();
        processo.waitForFinished(1000);
    }
}

#ifdef Q_OS_LINUX
namespace {

QByteArray leiaProc(const QByteArray& caminho) {
    QFile f(QString::fromLatin1(caminho));
    return f.open(QIODevice::ReadOnly) ? f.read(64 * 1024) : QByteArray();
}

// The fields of a process's stat after its name; empty when it cannot be read.
QList<QByteArray> camposStat(const QByteArray& base) {
    const QByteArray stat = leiaProc(base + "/stat");
    const qsizetype fim = stat.lastIndexOf(')');
    if (fim < 0) return {};
    return stat.mid(fim + 2).split(' ');
}

// The process as the kernel shows it: false for a zombie, for one with SIGKILL pending, and for
// one whose start is not `inicio` (the number was given to another process); -1: not looked at.
bool processoLinuxVivo(pid_t pid, qint64 inicio) {
    const QByteArray base = "/proc/" + QByteArray::number(qint64(pid));
    const QList<QByteArray> campos = camposStat(base);
    if (campos.isEmpty()) return true;  // nothing to judge by: the signal's answer stands
    if (campos[0] == "Z" || campos[0] == "X" || campos[0] == "x") return false;
    const quint64 sigkill = quint64(1) << (SIGKILL - 1);
    for (const QByteArray& linha : leiaProc(base + "/status").split('\n'))
        if (linha.startsWith("SigPnd:") || linha.startsWith("ShdPnd:"))
            if (linha.mid(7).trimmed().toULongLong(nullptr, 16) & sigkill) return false;
    // Field 22 of stat (the 20th after the name): the start in clock ticks after the boot.
    if (inicio >= 0 && campos.size() > 19 && campos[19].toLongLong() != inicio) return false;
    return true;
}

}  // namespace
#endif

bool ProcessoVivo(qint64 pid) {
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0) return false;
#ifdef Q_OS_LINUX
    return processoLinuxVivo(pid_t(pid), -1);
#else
    return true;
#endif
}

bool GraveArquivoProcesso(const QString& arquivoPid) {
    QByteArray texto = QByteArray::number(qint64(::getpid()));
#ifdef Q_OS_LINUX
    const QList<QByteArray> campos = camposStat("/proc/self");
    if (campos.size() > 19) texto += ' ' + campos[19];
#endif
    return SubstituaArquivo(arquivoPid, texto + '\n');
}

bool ProcessoDoArquivoVivo(const QString& arquivoPid) {
    QFile pid(arquivoPid);
    if (!pid.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> partes = pid.read(256).simplified().split(' ');
    const qint64 n = partes.value(0).toLongLong();
    if (n <= 0 || ::kill(pid_t(n), 0) != 0) return false;
#ifdef Q_OS_LINUX
    bool comInicio = false;
    const qint64 inicio = partes.size() > 1 ? partes[1].toLongLong(&comInicio) : -1;
    return processoLinuxVivo(pid_t(n), comInicio ? inicio : -1);
#else
    return true;
#endif
}

void MarqueArquivosAbertosFecharNoExec() {
#ifdef Q_OS_LINUX
    DIR* pasta = ::opendir("/proc/self/fd");
    if (!pasta) return;
    const int propria = ::dirfd(pasta);
    while (const dirent* e = ::readdir(pasta)) {
        char* fim = nullptr;
        const long fd = std::strtol(e->d_name, &fim, 10);
        if (fim == e->d_name || *fim != '\0' || fd <= 2 || fd == propria) continue;
        struct stat st {};
        if (::fstat(int(fd), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const int marcas = ::fcntl(int(fd), F_GETFD);
        if (marcas >= 0 && !(marcas & FD_CLOEXEC)) ::fcntl(int(fd), F_SETFD, marcas | FD_CLOEXEC);
    }
    ::closedir(pasta);
#endif
}
