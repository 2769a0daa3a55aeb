// pdv-retaguarda-link PORT STATION: the simulated back office of the TCP link for a station
// folder: it writes the station's link options (DATA/WC6169002.PEMU, pointing at itself) when
// missing, then serves the link on the loopback with its folder DATA/RETAGUARDA_LINK/ until SIGTERM.
#include "common/caminhos.h"
#include "common/lista_controle.h"
#include "common/programa_simulado.h"
#include "common/verificacao_constantes.h"
#include "server/links/retaguarda/simulador_link.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    TermineComQuemIniciou();
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (!ArgumentosBastam(a, 2, "pdv-retaguarda-link PORTA ESTACAO")) return 2;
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
    if (!EncerreLoopComSinal(app)) return 5;
    std::printf("PRONTO %d\n", link.porta());
    std::fflush(stdout);
    return app.exec();
}
