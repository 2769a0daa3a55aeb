// pdv-retaguarda: the simulated back office of the COMM channel, a program of its own as the real
// back office is. It serves the table COMM of a communication database and its notice port:
//
//   pdv-retaguarda BANCO [--usuario U] [--senha-arquivo F] [--porta-aviso P] [--intervalo MS]
//                  [--modo normal|sem-resposta|recusa|lixo|enorme] [--pasta P] [--diario F]
//
// BANCO is a file path or "host/port:path"; the database and its table are created when missing.
// --porta-aviso 0 picks a free port; the port in use is printed as "PRONTO <porta>" once the
// program serves (no notice port: "PRONTO 0" without the option). The marker files of --pasta
// switch the mode while it runs. It ends on SIGTERM or SIGINT.
#include "server/links/retaguarda/simulador_retaguarda.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <clocale>
#include <csignal>
#include <cstdio>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int sinalPipeRetaguarda[2] = {-1, -1};

void aoSinalRetaguarda(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(sinalPipeRetaguarda[1], &c, 1);
}

int usoRetaguarda() {
    std::fprintf(stderr, "usage: pdv-retaguarda BANCO [--usuario U] [--senha-arquivo F] [--porta-aviso P] "
                         "[--intervalo MS] [--modo normal|sem-resposta|recusa|lixo|enorme] [--pasta P] [--diario F]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // It ends with the program that started it, as the back office's service would not outlive
    // a test or demonstration that crashed.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--"))) return usoRetaguarda();
    const QString banco = args.takeFirst();
    QString usuario = QStringLiteral("SYSDBA"), senha;
    int porta = -1, intervalo = 1000;
    SimuladorRetaguarda sim;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (args.isEmpty()) return usoRetaguarda();
        const QString v = args.takeFirst();
        if (a == QLatin1String("--usuario")) {
            usuario = v;
        } else if (a == QLatin1String("--senha-arquivo")) {
            // The password never goes on the command line, where every user can read it.
            QFile f(v);
            if (!f.open(QIODevice::ReadOnly)) return usoRetaguarda();
            senha = QString::fromUtf8(f.readAll()).trimmed();
        } else if (a == QLatin1String("--porta-aviso")) {
            porta = v.toInt();
        } else if (a == QLatin1String("--intervalo")) {
            intervalo = std::max(10, v.toInt());
        } else if (a == QLatin1String("--modo")) {
            if (v == QLatin1String("normal")) sim.modo = SimuladorRetaguarda::Modo::Normal;
            else if (v == QLatin1String("sem-resposta")) sim.modo = SimuladorRetaguarda::Modo::SemResposta;
            else if (v == QLatin1String("recusa")) sim.modo = SimuladorRetaguarda::Modo::Recusa;
            else if (v == QLatin1String("lixo")) sim.modo = SimuladorRetaguarda::Modo::Lixo;
            else if (v == QLatin1String("enorme")) sim.modo = SimuladorRetaguarda::Modo::Enorme;
            else return usoRetaguarda();
        } else if (a == QLatin1String("--pasta")) {
            sim.pasta = v;
        } else if (a == QLatin1String("--diario")) {
            sim.diario = v;
        } else {
            return usoRetaguarda();
        }
    }
    if (!sim.abra(banco, usuario, senha)) {
        std::fprintf(stderr, "pdv-retaguarda: cannot open the communication database: %s\n", qPrintable(sim.erro()));
        return 2;
    }
    int portaEmUso = 0;
    if (porta >= 0 && (portaEmUso = sim.escute(porta)) <= 0) {
        std::fprintf(stderr, "pdv-retaguarda: cannot listen: %s\n", qPrintable(sim.erro()));
        return 2;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sinalPipeRetaguarda) != 0) return 2;
    QSocketNotifier aviso(sinalPipeRetaguarda[0], QSocketNotifier::Read);
    QObject::connect(&aviso, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGTERM, aoSinalRetaguarda);
    std::signal(SIGINT, aoSinalRetaguarda);
    sim.inicie(intervalo);
    std::printf("PRONTO %d\n", portaEmUso);
    std::fflush(stdout);
    return app.exec();
}
