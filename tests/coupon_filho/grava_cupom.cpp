// A till started again after a crash: it reads the sale left in its open-document buffer and
// stores it. The coupon tests kill it (SIGKILL) at the named step of the store, at its nth
// passage: pdv_cupom_filho <station folder> <server folder> <step> <n>.
// With a step "nota.<step>" it saves instead the série D invoice NotaSerieDTeste() into the
// station's local database, killed at that step of the save (n 0: never).
#include "../support/operador_sem_tela.h"
#include "../coupon/terminal_reiniciado.h"
#include "common/estado.h"
#include "common/operador.h"
#include "coupon/buffer_documento.h"
#include "coupon/cupom_sql.h"
#include "coupon/grava_cupom.h"
#include "coupon/notas_serie_d.h"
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
    const QByteArray pedido = argv[3];
    if (pedido.startsWith("nota.")) {
        e.BancoLocal = ConfigBancoDados();
        e.BancoLocal.Maquina = QStringLiteral("LOCALHOST");
        if (!BD().FB_IniciarBancoLocal()) return 3;
        const QByteArray passoNota = pedido.mid(5);
        const bool matar = QByteArray(argv[4]).toInt() > 0;
        instalePassoNotaSerieD([&](const char* nome) {
            if (matar && passoNota == nome) raise(SIGKILL);
        });
        NotaSerieD nota = NotaSerieDTeste();
        return GraveNotaSerieD(nota) == GravacaoNotaSerieD::Gravada ? 0 : 6;
    }
    if (!BD().FB_IniciarBancoSERVER()) return 3;
    EtapasGravacaoTeste lancamentos = LancamentosTeste();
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
    return SaveCupom(lancamentos, buffer, nullptr, false, false, ModoGravacao::Completo, reg) > 0 ? 0 : 5;
}
