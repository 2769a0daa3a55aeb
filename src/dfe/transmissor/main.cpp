// PEMUNFCe.bin: the transmitter the spooler starts for one document of the queue. It runs inside
// the station's folder (its working directory), reads the station's database settings as the
// till does, connects to the server database, talks to the tax authority and writes the outcome
// into the row (the command line is in transmissor.h). Exit 0 when an outcome was written (or the
// operation had nothing to do), 1 when the row could not be read or written or the work could not
// be done, 2 for a command line it does not understand.
#include "common/desktop.h"
#include "common/estado.h"
#include "data/bd.h"
#include "data/config_bd.h"
#include "data/servidor_estacao.h"
#include "dfe/spooler/config_spooler.h"
#include "dfe/transmissor/transmissor.h"

#include <QCoreApplication>
#include <QDir>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ParametrosTransmissor p;
    QString erro;
    const QString pasta = QDir::currentPath();
    UseServidorDaEstacao(pasta);
    EstadoMain& e = frmMain();
    e.definaPastas(pasta);
    e.NomeMaquina = ReturnNomeComputador();
    if (!InterpreteLinhaTransmissor(app.arguments().mid(1), p, erro)) {
        GraveLogTransmissor(erro);
        std::fprintf(stderr, "%s\n", erro.toUtf8().constData());
        return SaidaTransmissor::Uso;
    }
    CarregueBDConfig(e);
    // The windows as the spooler that started it counts them.
    AdoteEscalaJanelasTeste();
    if (!BD().FB_CONNECT_SERVER(false)) {
        GraveLogTransmissor(QStringLiteral("Sem conexão com o banco de dados do servidor; ID %1 não processado.").arg(p.id));
        TBD::libere();
        return SaidaTransmissor::SemResultado;
    }
    const int saida = ExecuteTransmissor(p);
    TBD::libere();
    return saida;
}
