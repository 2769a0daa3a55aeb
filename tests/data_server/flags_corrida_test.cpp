// Two tills racing on a real Firebird server for the same registry key and the same exclusive
// flag: in every round the registry ends with one row, at most one till gets the flag, and the
// flag's row names that one. Each till is a thread with its own connection, as a worker thread of
// the program has.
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

#include <array>
#include <barrier>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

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
            if (p.rotina == "AtualizeTabelaFlags" || p.rotina == "AtualizeTabelaRegs") {
                ASSERT_TRUE(TBDVersion::RodePasso(p));
            }
        }
    }
    void TearDown() override {
        EstadoMain& e = frmMain();
        e.IdThreadEmail = e.IdThreadDFe = 0;
        TBD::libere();
    }

    // Rounds in which the two tills act at the same moment: prepare runs before each round and
    // check after it, on the main thread; acao(till, round) is what till 0 or 1 does, and its
    // answer is handed to check.
    void duasCaixas(int rodadas, const std::function<void(int)>& prepare,
                    const std::function<bool(int, int)>& acao,
                    const std::function<void(int, const bool (&)[2])>& confira) {
        TBD& bd = BD();
        bd.ConexaoServerThreadEmail = bd.FB_ObterNovaConexaoSERVER();
        bd.ConexaoServerThreadDFe = bd.FB_ObterNovaConexaoSERVER();
        std::barrier<> largada(3), chegada(3);
        std::vector<std::array<bool, 2>> respostas(static_cast<size_t>(rodadas));
        auto caixa = [&](int i, quintptr EstadoMain::*id) {
            frmMain().*id = reinterpret_cast<quintptr>(QThread::currentThreadId());
            for (int r = 0; r < rodadas; ++r) {
                largada.arrive_and_wait();
                // A start offset that changes from round to round, so that the two tills meet
                // at every point of each other's steps.
                std::this_thread::sleep_for(std::chrono::microseconds((r * 7 + i * 13) % 9 * 150));
                respostas[size_t(r)][size_t(i)] = acao(i, r);
                chegada.arrive_and_wait();
            }
        };
        std::thread a(caixa, 0, &EstadoMain::IdThreadEmail), b(caixa, 1, &EstadoMain::IdThreadDFe);
        for (int r = 0; r < rodadas; ++r) {
            prepare(r);
            largada.arrive_and_wait();
            chegada.arrive_and_wait();
            const bool par[2] = {respostas[size_t(r)][0], respostas[size_t(r)][1]};
            confira(r, par);
        }
        a.join();
        b.join();
    }

    // The flag, left by a till whose time has passed.
    void flagVencidaDe(const QString& dono) {
        FLAGS_LiberarTodos(QString());
        TransacaoPtr t;
        ConsultaPtr q;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL("INSERT INTO FLAGS (CHAVE, VALOR, EXPIRACAO) VALUES (:CHAVE, :VALOR, 1)");
        q->parametro("CHAVE", Chave);
        q->parametro("VALOR", dono);
        ASSERT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t));
    }
    QString dono() {
        int64_t expiracao = 0;
        QString valor;
        FLAGS_Ler(Chave, expiracao, valor);
        return valor;
    }

    const QString Chave = QStringLiteral("FECHAMENTO DE MULTIPLOS CAIXAS");
    EstacaoTemporaria estacao;
    ServidorDeTeste servidor;
};

const QString Caixas[] = {QStringLiteral("PDV01"), QStringLiteral("PDV02")};

TEST_F(FlagsCorridaTest, DuasCaixasNuncaGanhamAMesmaFlag) {
    constexpr int Rodadas = 300;
    int vitorias = 0;
    duasCaixas(
        Rodadas,
        [&](int r) {
            // Half of the rounds start from a flag another till left to expire: both find it
            // free and both clear it before taking it.
            FLAGS_LiberarTodos(QString());
            if (r % 2 == 1) flagVencidaDe("PDV99");
        },
        [&](int i, int) { return FLAGS_Adquirir(Chave, Caixas[i], 5); },
        [&](int r, const bool (&ganhou)[2]) {
            EXPECT_FALSE(ganhou[0] && ganhou[1]) << "round " << r;
            if (ganhou[0] || ganhou[1]) {
                ++vitorias;
                EXPECT_EQ(dono(), Caixas[ganhou[0] ? 0 : 1]) << "round " << r;
            }
        });
    // Nearly every round has a winner; one that lost to a lock conflict of the other's insert is
    // still correct, just rare.
    EXPECT_GT(vitorias, Rodadas / 2);
}

TEST_F(FlagsCorridaTest, DonoDeFlagVencidaNaoAGanhaJuntoComOutraCaixa) {
    // PDV01 takes its own expired flag again while PDV02 takes it as free.
    constexpr int Rodadas = 300;
    duasCaixas(
        Rodadas, [&](int) { flagVencidaDe(Caixas[0]); },
        [&](int i, int) { return FLAGS_Adquirir(Chave, Caixas[i], 5); },
        [&](int r, const bool (&ganhou)[2]) {
            EXPECT_FALSE(ganhou[0] && ganhou[1]) << "round " << r;
            if (ganhou[0] || ganhou[1]) {
                EXPECT_EQ(dono(), Caixas[ganhou[0] ? 0 : 1]) << "round " << r;
            }
        });
}

TEST_F(FlagsCorridaTest, LiberarNaoApagaAFlagQueOutraCaixaTomou) {
    // PDV01 releases its expired flag while PDV02 takes it: PDV02's flag stays.
    constexpr int Rodadas = 300;
    int tomadas = 0;
    duasCaixas(
        Rodadas, [&](int) { flagVencidaDe(Caixas[0]); },
        [&](int i, int r) {
            if (i == 1) return FLAGS_Adquirir(Chave, Caixas[1], 5);
            // The release comes from before the other's take to well after it.
            std::this_thread::sleep_for(std::chrono::microseconds(r % 30 * 300));
            return FLAGS_Liberar(Chave, Caixas[0]);
        },
        [&](int r, const bool (&resposta)[2]) {
            if (resposta[1]) {
                ++tomadas;
                EXPECT_EQ(dono(), Caixas[1]) << "round " << r;
            }
        });
    EXPECT_GT(tomadas, Rodadas / 2);
}

TEST_F(FlagsCorridaTest, DuasCaixasGravandoAMesmaChaveNovaDeixamUmaLinha) {
    constexpr int Rodadas = 200;
    duasCaixas(
        Rodadas, [](int) {},
        [&](int i, int r) { return REGS_GravarValor("PEMUPDV", QString("CHAVE%1").arg(r), "", Caixas[i]); },
        [&](int r, const bool (&gravou)[2]) {
            EXPECT_TRUE(gravou[0] && gravou[1]) << "round " << r;
            TransacaoPtr t;
            ConsultaPtr q;
            BD().FB_CriarQueryServer(q, t);
            q->definaSQL("SELECT VALOR FROM REGS WHERE CHAVE = :CHAVE");
            q->parametro("CHAVE", QString("CHAVE%1").arg(r));
            ASSERT_TRUE(BD().FB_OpenQuery(*q));
            ASSERT_EQ(q->totalLinhas(), 1) << "round " << r;
            EXPECT_TRUE(Caixas[0] == q->campo("VALOR").texto() || Caixas[1] == q->campo("VALOR").texto());
        });
}

}  // namespace
