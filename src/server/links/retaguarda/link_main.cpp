// pdv-retaguarda-link PORT STATION: the simulated back office of the TCP link for a station
// folder: it writes the station's link options (DATA/WC6169002.PEMU, pointing at itself) when
// missing, then serves the link on the loopback with its folder DATA/RETAGUARDA_LINK/ until SIGTERM.
#include "common/caminhos.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "server/links/retaguarda/simulador_link.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
int g_sinalLink[2] = {-1, -1};
void aoSinalLink(int) { [[maybe_unused]] const auto n = ::write(g_sinalLink[1], "x", 1); }
}  // namespace

int main(int argc, char** argv) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        std::fprintf(stderr, "uso: pdv-retaguarda-link PORTA ESTACAO\n");
        return 2;
    }
    const QString dados = caminho(a[2], QStringLiteral("DATA/"));
    SimuladorLinkRetaguarda link(caminho(dados, QStringLiteral("RETAGUARDA_LINK/")), quint16(a[1].toInt()));
    if (!link.inicie()) {
        std::fprintf(stderr, "porta %s ocupada\n", qPrintable(a[1]));
        return 3;
    }
    const QString opcoes = caminho(dados, QStringLiteral("WC6169002.PEMU"));
    namespace K = ConstantesVerificacao;
    if (!QFile::exists(opcoes) &&
        !SalveListaComControle({QStringLiteral("OP2_AtivarConexao_TCP_ComunicacaoCOM_PEMUPDV=T"),
                                QStringLiteral("OP2_ServerTCP_IP_MachineServerTCP=127.0.0.1"),
                                QStringLiteral("OP2_ServerTCP_Porta_MachineServerTCP=") + QString::number(link.porta())},
                               opcoes, K::ListaOpcoesP1, K::ListaOpcoesP2))
        return 4;
    if (::pipe(g_sinalLink) != 0) return 5;
    std::signal(SIGTERM, aoSinalLink);
    std::signal(SIGINT, aoSinalLink);
    QSocketNotifier notificador(g_sinalLink[0], QSocketNotifier::Read);
    QObject::connect(&notificador, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::printf("PRONTO %d\n", link.porta());
    std::fflush(stdout);
    return app.exec();
}
