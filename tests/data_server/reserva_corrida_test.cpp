// Two tills racing to reserve the same fueling on a real Firebird server, a thousand times: the
// fuelings are recorded by the simulated automation module (its own program), and each till
// works on an attachment of its own (the main thread on the module's automation connection, the
// other as the back-office link thread on its own one). Never do both win.
#include "common/arquivo_texto.h"
#include "common/estado.h"
#include "data/automacao/esquema_automacao.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "automacao_servidor.h"
#include "servidor_teste.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"

#include <QDir>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <barrier>
#include <chrono>
#include <thread>

namespace {

constexpr int Rodadas = 1000;

class ReservaCorridaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ServidorDeTeste::disponivel())
            GTEST_SKIP() << "PDV_FBSERVER not set: run through ctest, which starts the server";
        ASSERT_NO_FATAL_FAILURE(servidor.prepare());
        servidor.criadora.desconecte();
        QDir().mkpath(servidor.pastaBanco + "AUTOMACAO/DATA");
        banco = QStringLiteral("127.0.0.1/%1:%2AUTOMACAO/DATA/PEMUDB_AUT.FDB").arg(servidor.porta).arg(servidor.pastaBanco);
        EstadoMain& e = frmMain();
        e.BancoAut = e.BancoServer;
        e.BDAutConectado = false;
    }
    void TearDown() override {
        EstadoMain& e = frmMain();
        e.IdThreadLink = 0;
        e.BDAutConectado = false;
        TBDAut::libere();
        TBD::libere();
    }

    void abasteca(int quantidade) { AbastecaNoServidor(servidor, banco, estacao.pasta(), quantidade); }

    EstacaoTemporaria estacao;
    ServidorDeTeste servidor;
    QString banco;
};

TEST_F(ReservaCorridaTest, DuasCaixasNuncaReservamOMesmoAbastecimento) {
    ASSERT_NO_FATAL_FAILURE(abasteca(Rodadas));
    TBD& bd = BD();
    ASSERT_TRUE(bd.FB_IniciarBancoAUT(false));
    bd.ConexaoAUTThreadLink = bd.FB_ObterNovaConexaoAUT();
    TBDAut& aut = TBDAut::instancia();
    constexpr int32_t CaixaA = 3, CaixaB = 5;

    std::barrier<> largada(2), chegada(2);
    int32_t respostaB[Rodadas] = {};
    std::thread outra([&] {
        frmMain().IdThreadLink = reinterpret_cast<quintptr>(QThread::currentThreadId());
        for (int r = 0; r < Rodadas; ++r) {
            largada.arrive_and_wait();
            std::this_thread::sleep_for(std::chrono::microseconds((r * 7 + 13) % 9 * 120));
            respostaB[r] = aut.SelecionarAbastecimento(r + 1, CaixaB);
            chegada.arrive_and_wait();
        }
    });
    int vitorias[2] = {}, semDono = 0;
    for (int r = 0; r < Rodadas; ++r) {
        largada.arrive_and_wait();
        std::this_thread::sleep_for(std::chrono::microseconds(r * 7 % 9 * 120));
        const int32_t a = aut.SelecionarAbastecimento(r + 1, CaixaA);
        chegada.arrive_and_wait();
        const int32_t b = respostaB[r];
        const bool ganhouA = a == CaixaA, ganhouB = b == CaixaB;
        ASSERT_FALSE(ganhouA && ganhouB) << "round " << r;
        const int32_t dono = aut.PDVSelecaoAbastecimento(r + 1);
        if (ganhouA || ganhouB) {
            ++vitorias[ganhouA ? 0 : 1];
            EXPECT_EQ(dono, ganhouA ? CaixaA : CaixaB) << "round " << r;
            // The loser learns nothing wrong: either it lost the race (0) or it sees the holder.
            const int32_t perdedor = ganhouA ? b : a;
            EXPECT_TRUE(perdedor == 0 || perdedor == dono) << "round " << r << ": " << perdedor;
        } else {
            ++semDono;
            EXPECT_EQ(dono, 0) << "round " << r;
        }
    }
    outra.join();
    EXPECT_EQ(vitorias[0] + vitorias[1] + semDono, Rodadas);
    EXPECT_GT(vitorias[0] + vitorias[1], Rodadas / 2) << "rounds without a winner: " << semDono;
    std::printf("reservation race: till A won %d, till B won %d, no winner %d\n", vitorias[0], vitorias[1], semDono);
}

}  // namespace
