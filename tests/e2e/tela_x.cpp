#include "e2e/tela_x.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts a program with its own process group, so that the display's end takes its children too.
pid_t inicie(const char* programa, const QStringList& argumentos, const QString& display, int fdMantido = -1) {
    QList<QByteArray> args{QByteArray(programa)};
    for (const QString& a : argumentos) args << a.toLocal8Bit();
    const QByteArray disp = display.toLocal8Bit();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // A test program that crashes leaves no display, window manager or till behind.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::setpgid(0, 0);
    if (!disp.isEmpty()) ::setenv("DISPLAY", disp.constData(), 1);
    const int nulo = ::open("/dev/null", O_RDWR);
    ::dup2(nulo, 0);
    ::dup2(nulo, 1);
    ::dup2(nulo, 2);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != fdMantido) ::close(fd);
    std::vector<char*> argv;
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(programa, argv.data());
    ::_exit(127);
}

void encerre(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(-pid, SIGTERM);
    QElapsedTimer t;
    t.start();
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (t.elapsed() > 3000) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        QThread::msleep(10);
    }
    pid = -1;
}

}  // namespace

bool AguardeCondicao(const std::function<bool()>& condicao, int limiteMs) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (condicao()) return true;
        if (t.elapsed() > limiteMs) return false;
        QThread::msleep(50);
    }
}

TelaX::TelaX() {
    if (area_.isValid()) {
        QFile abridor(area_.filePath(QStringLiteral("xdg-open")));
        if (abridor.open(QIODevice::WriteOnly)) {
            abridor.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/abertos.txt\"\n");
            abridor.close();
            abridor.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    // Xvfb writes the number of the display it took into the pipe.
    int canal[2];
    if (::pipe(canal) != 0) return;
    xvfb_ = inicie("Xvfb",
                   {"-displayfd", QString::number(canal[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                    "-noreset"},
                   QString(), canal[1]);
    ::close(canal[1]);
    QByteArray numero;
    pollfd p{canal[0], POLLIN, 0};
    QElapsedTimer t;
    t.start();
    while (!numero.contains('\n') && t.elapsed() < LimiteEventoE2E) {
        if (::poll(&p, 1, 500) <= 0) continue;
        char buf[32];
        const ssize_t n = ::read(canal[0], buf, sizeof buf);
        if (n <= 0) break;
        numero.append(buf, int(n));
    }
    ::close(canal[0]);
    if (!numero.contains('\n')) return;
    display_ = ':' + QString::fromLatin1(numero.trimmed());
    openbox_ = inicie("openbox", {"--sm-disable"}, display_);
    // The window manager is up once it owns the screen's manager selection.
    pronta_ = AguardeCondicao(
        [this] {
            QString saida;
            QProcess p;
            p.setProcessEnvironment(ambiente());
            p.start(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
            return p.waitForFinished(5000) && p.exitCode() == 0 &&
                   p.readAllStandardOutput().contains("window id");
        },
        LimiteEventoE2E);
}

TelaX::~TelaX() {
    encerre(openbox_);
    encerre(xvfb_);
}

QProcessEnvironment TelaX::ambiente() const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DISPLAY"), display_);
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    e.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The boxes' texts go to the programs' output, which a failed scenario prints.
    e.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("pdv.operador.debug=true"));
    if (area_.isValid()) e.insert(QStringLiteral("PATH"), area_.path() + u':' + e.value(QStringLiteral("PATH")));
    return e;
}

QStringList TelaX::abertos() const {
    QFile f(area_.filePath(QStringLiteral("abertos.txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts) : QStringList();
}

TelaX::Execucao TelaX::execute(const QStringList& argumentos, int limiteMs) const {
    QProcess p;
    p.setProcessEnvironment(ambiente());
    p.start(QStringLiteral("xdotool"), argumentos);
    if (!p.waitForFinished(limiteMs)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed(),
            QString::fromLocal8Bit(p.readAllStandardError()).trimmed()};
}

bool TelaX::xdotool(const QStringList& argumentos, QString* saida, int limiteMs) const {
    const Execucao e = execute(argumentos, limiteMs);
    if (e.codigo < 0) return false;
    if (saida) *saida = e.saida;
    return e.codigo == 0;
}

QString TelaX::aguardeJanela(const QString& titulo, int limiteMs) const {
    QString id;
    AguardeCondicao(
        [&] {
            QString saida;
            if (!xdotool({"search", "--onlyvisible", "--name", '^' + titulo + '$'}, &saida)) return false;
            id = saida.section('\n', 0, 0).trimmed();
            return !id.isEmpty();
        },
        limiteMs);
    return id;
}

bool TelaX::aberta(const QString& titulo) const {
    QString saida;
    return xdotool({"search", "--onlyvisible", "--name", '^' + titulo + '$'}, &saida) && !saida.isEmpty();
}

bool TelaX::aguardeFechar(const QString& titulo, int limiteMs) const {
    // Closed only on a search that ran through and found nothing: one cut by a window going away
    // under it (an X error) tells nothing.
    return AguardeCondicao(
        [&] {
            const Execucao e = execute({"search", "--onlyvisible", "--name", '^' + titulo + '$'}, 15000);
            return e.codigo == 1 && e.saida.isEmpty() && e.erros.isEmpty();
        },
        limiteMs);
}

QString TelaX::tituloAtivo() const {
    QString saida;
    xdotool({"getactivewindow", "getwindowname"}, &saida);
    return saida;
}

QString TelaX::janelaAtiva() const {
    QString saida;
    if (!xdotool({"getactivewindow"}, &saida)) return {};
    return saida;
}

bool TelaX::ative(const QString& janela) const {
    // windowactivate asks the window manager; --sync waits until the window has the focus.
    return xdotool({"windowactivate", "--sync", janela}, nullptr, 10000) ||
           xdotool({"windowfocus", "--sync", janela}, nullptr, 10000);
}

bool TelaX::tecle(const QStringList& teclas) const {
    return xdotool(QStringList{"key", "--clearmodifiers", "--delay", "30"} + teclas);
}

bool TelaX::digite(const QString& texto) const {
    return xdotool({"type", "--clearmodifiers", "--delay", "30", texto});
}

bool TelaX::clique(const QString& janela, int x, int y) const {
    return xdotool({"mousemove", "--sync", "--window", janela, QString::number(x), QString::number(y), "click", "1"});
}

bool TelaX::geometria(const QString& janela, int& x, int& y, int& largura, int& altura) const {
    QString saida;
    if (!xdotool({"getwindowgeometry", "--shell", janela}, &saida)) return false;
    for (const QString& linha : saida.split('\n')) {
        const QString chave = linha.section('=', 0, 0), valor = linha.section('=', 1);
        if (chave == QLatin1String("X")) x = valor.toInt();
        else if (chave == QLatin1String("Y")) y = valor.toInt();
        else if (chave == QLatin1String("WIDTH")) largura = valor.toInt();
        else if (chave == QLatin1String("HEIGHT")) altura = valor.toInt();
    }
    return true;
}

bool TelaX::foto(const QString& arquivo) const {
    QProcess p;
    p.setProcessEnvironment(ambiente());
    p.start(QStringLiteral("import"), {"-window", "root", arquivo});
    return p.waitForFinished(20000) && p.exitCode() == 0;
}

QByteArray TelaX::imagem(const QString& janela, const QRect& regiao) const {
    QProcess p;
    p.setProcessEnvironment(ambiente());
    p.start(QStringLiteral("import"), {"-window", janela, "-crop",
                                       QStringLiteral("%1x%2+%3+%4")
                                           .arg(regiao.width())
                                           .arg(regiao.height())
                                           .arg(regiao.x())
                                           .arg(regiao.y()),
                                       "-depth", "8", "rgb:-"});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}
