// A PDV server that sends the SAT sales of its queue once, on the simulated SAT device library:
// the SAT tests kill it (SIGKILL) while the device holds a sale it issued and the reply is still
// on its way. pdv_sat_filho <station folder> <SAT library>.
#include "../support/operador_sem_tela.h"
#include "common/estado.h"
#include "common/operador.h"
#include "data/bd.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/sat/biblioteca_sat.h"
#include "dfe/sat/dispositivo_sat.h"
#include "dfe/spooler/config_spooler.h"
#include "dfe/spooler/fila_spooler.h"
#include "dfe/spooler/transmissor_spooler.h"
#include "server/estado_servidor.h"
#include "dfe/spooler/processador_fila_dfe.h"
#include "dfe/sat/sat_servidor.h"

#include <QCoreApplication>
#include <QDialog>

#include <cstdio>

namespace {


// The secure-invoice send that follows an issued sale starts nothing here.
class SemTransmissor final : public TransmissorDFe {
public:
    bool Dispare(const QStringList&) override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    OperadorSemTela operadorSemTela;
    instaleOperador(&operadorSemTela);
    SemTransmissor transmissor;
    instaleTransmissorDFe(&transmissor);
    const QString pasta = QString::fromLocal8Bit(argv[1]);
    EstadoMain& e = frmMain();
    e.PastaPrograma = pasta;
    e.PastaLog = pasta + QStringLiteral("LOG/");
    e.PastaTemp = pasta + QStringLiteral("TEMP/");
    e.NomeMaquina = QStringLiteral("SERVIDOR01");
    e.ModoDFeAtivo = true;
    e.TipoDFe = TipoDFe::SAT;
    e.BancoServer = ConfigBancoDados();
    e.BancoServer.Path = pasta + QStringLiteral("DATA/BD/");
    if (!BD().FB_IniciarBancoSERVER()) return 3;
    estadoServidor().FabricanteSAT = 98;
    CodigoAtivacaoSAT() = QStringLiteral("12345678");
    configSpooler().AssinaturaAC = QStringLiteral("ASSINATURA");
    BibliotecaSAT biblioteca;
    if (!biblioteca.carregue(QString::fromLocal8Bit(argv[2]))) return 4;
    biblioteca.definaPastaSimulador(pasta + QStringLiteral("SAT_SIMULADO/"));
    DispositivoBibliotecaSAT dispositivo(biblioteca);
    instaleDispositivoSAT(&dispositivo);
    SpoolerFilaDFe spooler;
    instaleProcessadorFilaDFe(&spooler);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    instaleProcessadorFilaDFe(nullptr);
    instaleDispositivoSAT(nullptr);
    return 0;
}
