// Two tills racing for one exclusive flag on a real Firebird server: in every round at most one
// of them gets it, and the flag's row names that one. Each till is a thread with its own
// connection, as a worker thread of the program has.
#include "common/estado.h"
#include "data/bd.h"
#include "data/regs_flags.h"
#include "data/schema/bdversion.h"
#include "servidor_teste.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <barrier>
#include <chrono>
#include <thread>

namespace {

class FlagsCorridaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ServidorDeTeste::disponivel())
            GTEST_SKIP() << "PDV_FBSERVER not set: run through ctest, which starts the server";
        ASSERT_NO_FATAL_FAILURE(servidor.prepare());
        servidor.criadora.desconecte();
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const Passo& p : TBDVersion::Passos()) {
            if (p.rotina == "AtualizeTabelaFlags") {
                ASSERT_TRUE(TBDVersion::RodePasso(p));
            }
        }
    }
    void TearDown() override {
        EstadoMain& e = frmMain();
        e.IdThreadEmail = e.IdThreadDFe = 0;
        TBD::libere();
    }

    EstacaoTemporaria estacao;
    ServidorDeTeste servidor;
};

TEST_F(FlagsCorridaTest, DuasCaixasNuncaGanhamAMesmaFlag) {
    constexpr int Rodadas = 300;
    const QString chave = QStringLiteral("FECHAMENTO DE MULTIPLOS CAIXAS");
    TBD& bd = BD();
    bd.ConexaoServerThreadEmail = bd.FB_ObterNovaConexaoSERVER();
    bd.ConexaoServerThreadDFe = bd.FB_ObterNovaConexaoSERVER();

    std::barrier<> largada(3), chegada(3);
    bool ganhou[2][Rodadas] = {};
    auto caixa = [&](int i, quintptr EstadoMain::*id) {
        frmMain().*id = reinterpret_cast<quintptr>(QThread::currentThreadId());
        for (int r = 0; r < Rodadas; ++r) {
            largada.arrive_and_wait();
            // A start offset that changes from round to round, so that the two tills meet at
            // every point of each other's steps.
            std::this_thread::sleep_for(std::chrono::microseconds((r * 7 + i * 13) % 9 * 150));
            ganhou[i][r] = FLAGS_Adquirir(chave, QStringLiteral("PDV0%1").arg(i + 1), 5);
            chegada.arrive_and_wait();
        }
    };
    std::thread a(caixa, 0, &EstadoMain::IdThreadEmail), b(caixa, 1, &EstadoMain::IdThreadDFe);

    int vitorias[2] = {}, semDono = 0;
    for (int r = 0; r < Rodadas; ++r) {
        // Half of the rounds start from a flag another till left to expire: both find it free
        // and both clear it before taking it.
        FLAGS_LiberarTodos(QString());
        if (r % 2 == 1) {
            TransacaoPtr t;
            ConsultaPtr q;
            bd.FB_CriarQueryServer(q, t);
            q->definaSQL("INSERT INTO FLAGS (CHAVE, VALOR, EXPIRACAO) VALUES (:CHAVE, 'PDV99', 1)");
            q->parametro("CHAVE", chave);
            ASSERT_TRUE(bd.FB_EXECSQLPROTECTED_Query(*q, *t));
        }
        largada.arrive_and_wait();
        chegada.arrive_and_wait();

        int64_t expiracao = 0;
        QString dono;
        FLAGS_Ler(chave, expiracao, dono);
        EXPECT_FALSE(ganhou[0][r] && ganhou[1][r]) << "round " << r;
        if (ganhou[0][r] || ganhou[1][r]) {
            const int vencedor = ganhou[0][r] ? 0 : 1;
            ++vitorias[vencedor];
            EXPECT_EQ(dono, QStringLiteral("PDV0%1").arg(vencedor + 1)) << "round " << r;
        } else {
            ++semDono;
        }
    }
    a.join();
    b.join();
    // Nearly every round has a winner; one that lost to a lock conflict of the other's insert is
    // still correct, just rare.
    EXPECT_GT(vitorias[0] + vitorias[1], Rodadas / 2) << "rounds without winner: " << semDono;
}

}  // namespace
