// The supervisor of a station's database server (pdv-servidor-banco): one per station while any
// of its processes needs the server.
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/motor_estacao.h"
#include "data/servidor_estacao.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <ibase.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int MsServidorEscutar = 30000;
constexpr int MsServidorParar = 10000;
constexpr int MsSenhaServidor = 10000;

volatile std::sig_atomic_t g_pare = 0;
void pedidoParada(int) { g_pare = 1; }

void registre(const QString& texto) {
    std::fprintf(stderr, "%s %s\n", qPrintable(QDateTime::currentDateTime().toString(Qt::ISODate)), qPrintable(texto));
    std::fflush(stderr);
}

QString arquivo(const QString& pastaEstacao, const char* nome) {
    return PastaMotorEstacao(pastaEstacao) + u'/' + QLatin1String(nome);
}

QString programaFirebird() {
    for (const char* c : {"/usr/sbin/firebird", "/opt/firebird/bin/firebird"})
        if (QFileInfo(QString::fromLatin1(c)).isExecutable()) return QString::fromLatin1(c);
    return {};
}

int portaLivre() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int porta = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        porta = ntohs(a.sin_port);
    ::close(s);
    return porta;
}

bool atende(int porta) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(porta));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

bool escrevaConf(const QString& raiz, const QString& seguranca, int porta) {
    QFile f(raiz + QStringLiteral("/firebird.conf"));
    const QByteArray texto = "ServerMode = SuperClassic\nRemoteBindAddress = 127.0.0.1\nRemoteServicePort = " +
                             QByteArray::number(porta) + "\nSecurityDatabase = " +
                             QFile::encodeName(seguranca) + '\n';
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto) == texto.size() && f.flush();
}

// SYSDBA's password of the station, set in the server's security database by an attach of our
// own (the engine trusts this user in-process).
// A server that was just stopped may still hold the security database for a moment: the password
// is tried again for a while before the start is given up, and the engine's reason is logged.
bool definaSenha(const QString& seguranca, const QString& senha) {
    bool ok = false;
    QString motivo;
    QElapsedTimer relogio;
    relogio.start();
    while (!ok && !g_pare) {
        Conexao c;
        c.BancoDados = seguranca;
        if (c.conecte()) {
            Consulta q(&c);
            q.definaSQL(QStringLiteral("create or alter user SYSDBA password '%1' using plugin Srp").arg(senha));
            ok = q.execute();
            if (!ok) motivo = q.erro().texto();
            c.desconecte();
        } else {
            motivo = c.erro().texto();
        }
        if (ok || relogio.elapsed() > MsSenhaServidor) break;
        QThread::msleep(200);
    }
    if (!ok) registre(QStringLiteral("the security database: %1").arg(motivo));
    fb_shutdown(0, fb_shutrsn_app_stopped);
    return ok;
}

pid_t inicieFirebird(const QString& raiz) {
    const QByteArray programa = QFile::encodeName(programaFirebird());
    const QByteArray saida = QFile::encodeName(raiz + QStringLiteral("/firebird.out"));
    const QByteArray pasta = QFile::encodeName(raiz);
    if (programa.isEmpty()) return -1;
    const pid_t supervisor = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Ends with its supervisor: a server nobody watches would hold the files for ever.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != supervisor) ::_exit(1);
        const int fd = ::open(saida.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        if (::chdir(pasta.constData()) != 0) ::_exit(1);
        ::close_range(3, ~0U, 0);
        sigset_t nenhum;
        sigemptyset(&nenhum);
        ::sigprocmask(SIG_SETMASK, &nenhum, nullptr);
        ::execl(programa.constData(), "firebird", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

bool terminou(pid_t pid) {
    int estado = 0;
    return ::waitpid(pid, &estado, WNOHANG) == pid;
}

bool espereEscuta(int porta, pid_t servidor) {
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < MsServidorEscutar && !g_pare) {
        if (terminou(servidor)) return false;
        if (atende(porta)) {
            // Another program may have taken the port first: ours still runs only if it got it.
            QThread::msleep(200);
            return !terminou(servidor);
        }
        QThread::msleep(20);
    }
    return false;
}

void pareFirebird(pid_t servidor) {
    ::kill(servidor, SIGTERM);
    QElapsedTimer relogio;
    relogio.start();
    while (!terminou(servidor)) {
        if (relogio.elapsed() > MsServidorParar) {
            ::kill(servidor, SIGKILL);
            while (::waitpid(servidor, nullptr, 0) < 0 && errno == EINTR) {}
            return;
        }
        QThread::msleep(20);
    }
}

}  // namespace

int ExecuteSupervisorServidorBanco(const QString& pastaEstacao, int fdPronto) {
    struct sigaction acao {};
    acao.sa_handler = pedidoParada;
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &acao, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    // This process opens its own files in itself.
    qunsetenv(VariavelServidorBanco);
    const QString estacao = QDir(pastaEstacao).absolutePath();
    const QString raiz = PastaMotorEstacao(estacao) + u'/' + QLatin1String(PastaServidorBanco);
    const QString seguranca = arquivo(estacao, BaseSegurancaServidorBanco);
    const QString porta = arquivo(estacao, ArquivoPortaServidorBanco);
    const int vivo = ::open(QFile::encodeName(arquivo(estacao, TravaVidaServidorBanco)).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A client looking whether a supervisor lives holds the lock shared for a moment.
    bool travado = false;
    for (int i = 0; vivo >= 0 && i < 200 && !(travado = ::flock(vivo, LOCK_EX | LOCK_NB) == 0); ++i) QThread::msleep(10);
    if (!travado) {
        registre(QStringLiteral("another supervisor runs for this station"));
        return 3;
    }
    QFile::remove(porta);
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(vivo, 0) != 0 || ::pwrite(vivo, pid.constData(), size_t(pid.size()), 0) != pid.size()) {
        registre(QStringLiteral("cannot write the life lock"));
        return 1;
    }
    QFile fSenha(arquivo(estacao, ArquivoSenhaServidorBanco));
    const QString senha = fSenha.open(QIODevice::ReadOnly) ? QString::fromLatin1(fSenha.read(256).trimmed()) : QString();
    if (senha.isEmpty() || !QFileInfo::exists(seguranca)) {
        registre(QStringLiteral("the station's server is not set up"));
        return 1;
    }
    qputenv("FIREBIRD", QFile::encodeName(raiz));
    pid_t servidor = -1;
    int escuta = 0;
    for (int tentativa = 0; tentativa < 5 && !escuta && !g_pare; ++tentativa) {
        const int p = portaLivre();
        if (!p || !escrevaConf(raiz, seguranca, p)) {
            registre(QStringLiteral("cannot write the server's configuration"));
            return 1;
        }
        if (tentativa == 0 && !definaSenha(seguranca, senha)) {
            registre(QStringLiteral("cannot set the server's password"));
            return 1;
        }
        servidor = inicieFirebird(raiz);
        if (servidor <= 0) {
            registre(QStringLiteral("cannot start the Firebird server"));
            return 1;
        }
        if (espereEscuta(p, servidor)) escuta = p;
        else pareFirebird(servidor);
    }
    if (!escuta) {
        registre(QStringLiteral("the Firebird server did not listen"));
        return 1;
    }
    {
        QFile f(porta + QStringLiteral(".parcial"));
        const QByteArray texto = QByteArray::number(escuta) + ' ' + pid;
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto) != texto.size() || !f.flush() ||
            (f.close(), ::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(porta).constData()) != 0)) {
            registre(QStringLiteral("cannot record the server's port"));
            pareFirebird(servidor);
            return 1;
        }
    }
    registre(QStringLiteral("server %1 on 127.0.0.1:%2").arg(servidor).arg(escuta));
    const QByteArray pronto = "OK " + QByteArray::number(escuta) + '\n';
    if (fdPronto >= 0) {
        if (::write(fdPronto, pronto.constData(), size_t(pronto.size())) < 0) {}
        ::close(fdPronto);
    }
    const int clientes = ::open(QFile::encodeName(arquivo(estacao, TravaClientesServidorBanco)).constData(),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QElapsedTimer relogio;
    relogio.start();
    qint64 livreDesde = -1;
    bool ativo = true;
    while (!g_pare) {
        if (terminou(servidor)) {
            registre(QStringLiteral("the server ended by itself"));
            ativo = false;
            break;
        }
        if (!QFileInfo::exists(PastaMotorEstacao(estacao))) break;
        // Free for a while: held from here to the end, so no client comes in meanwhile.
        if (clientes >= 0 && ::flock(clientes, LOCK_EX | LOCK_NB) == 0) {
            if (livreDesde < 0) livreDesde = relogio.elapsed();
            if (relogio.elapsed() - livreDesde >= SegundosServidorOcioso * 1000) break;
            ::flock(clientes, LOCK_UN);
        } else {
            livreDesde = -1;
        }
        QThread::msleep(100);
    }
    if (ativo) pareFirebird(servidor);
    QFile::remove(porta);
    registre(g_pare ? QStringLiteral("stopped on request") : QStringLiteral("stopped"));
    // The life lock first: a client let in by the clients' lock then finds no server and starts one.
    ::close(vivo);
    if (clientes >= 0) ::close(clientes);
    return 0;
}
