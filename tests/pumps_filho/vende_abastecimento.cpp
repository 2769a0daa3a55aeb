// A till of the pump tests, on the automation and server databases of a Firebird server:
//
//   pdv_abastecimento_filho corrida PORTA PASTA SENHA_ARQ PDV N
//     walks fuelings 1..N, reserving each for the terminal and marking it for its sale as the
//     list's sale does; one line per fueling: "id holder-told mark" (mark 0 when it lost).
//   pdv_abastecimento_filho venda PORTA PASTA SENHA_ARQ PDV ID CUPOM
//     sells fueling ID in coupon CUPOM: reserves, marks, stores the coupon's rows, says
//     "gravado" and waits to be killed before the settlement.
#include "common/estado.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "pumps/venda_abastecimentos.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 7) return 2;
    EstadoMain& e = frmMain();
    QFile senha(a[4]);
    if (!senha.open(QIODevice::ReadOnly)) return 2;
    e.BancoServer = ConfigBancoDados();
    e.BancoServer.Maquina = QStringLiteral("127.0.0.1");
    e.BancoServer.Porta = a[2].toInt();
    e.BancoServer.Path = a[3];
    e.BancoServer.Senha = QString::fromLatin1(senha.readAll()).trimmed();
    e.BancoAut = e.BancoServer;
    e.Config.LeituraBombasAtiva = true;
    e.NumeroPDV = a[5].toInt();
    e.NomeMaquina = QStringLiteral("FILHO") + a[5];
    TBD& bd = BD();
    if (!bd.FB_IniciarBancoAUT(false)) return 3;
    TBDAut& aut = TBDAut::instancia();
    aut.Aguarde = [](int) {};
    if (a[1] == QLatin1String("corrida")) {
        const int n = a[6].toInt();
        for (int32_t id = 1; id <= n; ++id) {
            const int32_t r = ReserveParaEstePDV(id);
            const int32_t marca = r == e.NumeroPDV ? MarqueAbastecimentoReservado(id) : 0;
            std::printf("%d %d %d\n", id, r, marca);
        }
        std::fflush(stdout);
        return 0;
    }
    if (a[1] == QLatin1String("venda") && a.size() == 8) {
        if (!bd.FB_IniciarBancoSERVER()) return 3;
        const int32_t id = a[6].toInt(), cupom = a[7].toInt();
        if (ReserveParaEstePDV(id) != e.NumeroPDV) return 4;
        if (MarqueAbastecimentoReservado(id) != e.NumeroPDV + TBDAut::BaseMarcacao) return 5;
        ConsultaPtr q;
        TransacaoPtr t;
        bd.FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, IDCOPIA, CANCELADO) values (:C, :PDV, 'F')"));
        q->parametro(QStringLiteral("C"), cupom);
        q->parametro(QStringLiteral("PDV"), e.NumeroPDV);
        if (!q->execute()) return 6;
        q->definaSQL(QStringLiteral("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, CANCELADO, INDEXFIELD_PEMUAUT) "
                                    "values (:C, 'F', :ID)"));
        q->parametro(QStringLiteral("C"), cupom);
        q->parametro(QStringLiteral("ID"), id);
        if (!q->execute() || !t->confirme()) return 6;
        std::printf("gravado\n");
        std::fflush(stdout);
        for (;;) QThread::sleep(1);
    }
    return 2;
}
