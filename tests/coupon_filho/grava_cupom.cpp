// A till started again after a crash: it reads the sale left in its open-document buffer and
// stores it. The coupon tests kill it (SIGKILL) at the named step of the store, at its nth
// passage: pdv_cupom_filho <station folder> <server folder> <step> <n>.
#include "../support/operador_sem_tela.h"
#include "../coupon/terminal_reiniciado.h"
#include "common/estado.h"
#include "common/operador.h"
#include "coupon/buffer_documento.h"
#include "coupon/cupom_sql.h"
#include "coupon/grava_cupom.h"
#include "coupon/opn.h"

#include <QCoreApplication>

#include <QDialog>

#include <csignal>
#include <cstdio>

namespace {


}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5) return 2;
    OperadorSemTela operadorSemTela;
    instaleOperador(&operadorSemTela);
    EstadoMain& e = frmMain();
    e.definaPastas(QString::fromLocal8Bit(argv[1]));
    e.BancoServer = ConfigBancoDados();
    e.BancoServer.Path = QString::fromLocal8Bit(argv[2]);
    e.NumeroPDV = 3;
    e.NumeroSerieECF = QStringLiteral("BE091010100011223344");
    e.PortaECF = 0;
    e.ModeloECF = 0;
    if (!BD().FB_IniciarBancoSERVER()) return 3;
    InstaleLancamentosTeste();
    const QByteArray alvo = argv[3];
    const int vez = QByteArray(argv[4]).toInt();
    int visto = 0;
    const auto passo = [&](const char* nome) {
        if (alvo == nome && ++visto == vez) raise(SIGKILL);
    };
    instalePassoGravacaoCupom(passo);
    instalePassoLinhasCupom(passo);
    DocumentoEmMemoria buffer;
    if (!CarregueVendaAberta(buffer)) return 4;
    RegCupom reg;
    return SaveCupom(buffer, nullptr, false, false, ModoGravacao::Completo, reg) > 0 ? 0 : 5;
}
