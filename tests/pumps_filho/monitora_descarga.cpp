// A till that writes one half of a fuel delivery of tank 1 on the server database, killed by the
// delivery tests (SIGKILL) at the named write of that half, at its nth passage:
//   pdv_descarga_filho <station folder> <server folder> inicio <write> <n> <open delivery it replaces>
//     starts a delivery with the initial totalizers of nozzles 3 (1000) and 4 (999990); prints its code.
//   pdv_descarga_filho <station folder> <server folder> final <write> <n> <delivery>
//     finishes the delivery with the final totalizers of nozzles 3 (1100) and 4 (15, turned over).
#include "../support/operador_sem_tela.h"
#include "common/estado.h"
#include "data/bd.h"
#include "pumps/tanks/descargas.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 7) return 2;
    OperadorSemTela operadorSemTela(mrYes, mrOk);
    instaleOperador(&operadorSemTela);
    EstadoMain& e = frmMain();
    e.definaPastas(QString::fromLocal8Bit(argv[1]));
    e.BancoServer = ConfigBancoDados();
    e.BancoServer.Path = QString::fromLocal8Bit(argv[2]);
    e.PortaECF = 0;
    if (!BD().FB_IniciarBancoSERVER()) return 3;
    const QByteArray metade = argv[3], alvo = argv[4];
    const int vez = QByteArray(argv[5]).toInt();
    const int32_t codigo = QByteArray(argv[6]).toInt();
    int visto = 0;
    instalePassoDescarga([&](const char* nome) {
        if (alvo == nome && ++visto == vez) raise(SIGKILL);
    });
    FalhaGravacaoDescarga falha = FalhaGravacaoDescarga::Nenhuma;
    if (metade == "inicio") {
        Descarga d;
        d.TANQUE = 1;
        d.DATAINICIAL = 45000;
        d.HORAINICIAL = 600;
        d.VOLUMEINICIAL = Valor::deInteiro(10000);
        if (!GraveInicioDescarga(codigo, d, {}, {{3, 3, 0, Valor::deInteiro(1000)}, {4, 4, 0, Valor::deInteiro(999990)}}, falha))
            return 4;
        std::printf("%d\n", d.INDEXFIELD);
        std::fflush(stdout);
        return 0;
    }
    if (metade == "final") {
        Descarga d;
        if (!LeiaDescarga(codigo, d) || d.INDEXFIELD <= 0) return 5;
        d.DATAFINAL = 45000;
        d.HORAFINAL = 660;
        d.VOLUMEFINAL = Valor::deInteiro(14875);
        d.VENDASPERIODO = Valor::deInteiro(125);
        d.DESCARGA = Valor::deInteiro(5000);
        if (!GraveFinalDescarga(d, {}, {{3, 3, 0, Valor::deInteiro(1100)}, {4, 4, 0, Valor::deInteiro(15)}}, falha)) return 4;
        return 0;
    }
    return 2;
}
