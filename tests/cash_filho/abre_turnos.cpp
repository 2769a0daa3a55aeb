// A till that opens shifts one after another on the server database of a station folder, each
// with three initial totalizers, and says "aberto <code>" after each commit; the cash tests kill
// it at any moment and look at what it left.
#include "cash/abertura.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "data/bd.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    EstadoMain& e = frmMain();
    e.definaPastas(QString::fromLocal8Bit(argv[1]));
    e.BancoServer = ConfigBancoDados();
    e.BancoServer.Path = QString::fromLocal8Bit(argv[2]);
    e.NomeMaquina = QStringLiteral("FILHO");
    if (!BD().FB_IniciarBancoSERVER()) return 3;
    const QString hoje = ReturnDataAtual();
    for (int32_t caixa = 1;; ++caixa) {
        QString dono;
        int64_t expiracao = 0;
        if (TomeExclusividadeAbertura(caixa, e.NomeMaquina, dono, expiracao) != ResultadoExclusividade::Obtida) return 4;
        RegCaixaTotal t;
        t.grave<"INDEXFIELD">(NovoCodigoCaixaTotal());
        t.grave<"DATA_ABERTURA">(hoje);
        t.grave<"HORA_ABERTURA">(QStringLiteral("06:00"));
        t.grave<"CAIXA">(caixa);
        t.grave<"RESPONSAVEL">(1);
        if (GraveTurnoComEncerrantes(t, {{31, Valor::deInteiro(1)}, {32, Valor::deInteiro(2)}, {33, Valor::deInteiro(3)}},
                                     e.NomeMaquina) != ResultadoGravacaoTurno::Gravado)
            return 5;
        LibereExclusividadeAbertura(caixa);
        std::printf("aberto %d\n", t.leia<"INDEXFIELD">());
        std::fflush(stdout);
    }
}
