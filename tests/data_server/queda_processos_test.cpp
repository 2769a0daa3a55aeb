// Processes of a station sharing a database through one Firebird server, one of them killed
// (SIGKILL) at random points of its database work, round after round, while another works: the
// other goes on within seconds every time, the killed one starts again and works, and the
// database holds every unit of work whole.
#include "data/conexao.h"
#include "data/consulta.h"
#include "servidor_teste.h"
#include "support/trabalhador_banco.h"

#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <map>

namespace {

class Trabalhador : public TrabalhadorBanco {
public:
    Trabalhador(const QString& banco, const QString& senha, const QString& nome)
        : TrabalhadorBanco(QStringLiteral(PDV_BANCO_TRABALHO), {banco}, nome, senha) {}
};

// How long a process may stand still after another was killed. The engine probes for dead lock
// owners only after its deadlock timeout (10 s by default): a wait that long already counts as
// the station standing still.
constexpr int MsParaSeguir = 8000;
// The outer limit for a process's first unit of work, on a machine with every core busy.
constexpr int MsPrimeiroTrabalho = 30000;
constexpr int RodadasComMorte = 25;

class QuedaProcessosTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ServidorDeTeste::disponivel())
            GTEST_SKIP() << "PDV_FBSERVER not set: run through ctest, which starts the server";
        ASSERT_NO_FATAL_FAILURE(servidor.prepare());
        ASSERT_NO_FATAL_FAILURE(CrieTabelasTrabalhoBanco(servidor.criadora));
    }

    ServidorDeTeste servidor;
};

TEST_F(QuedaProcessosTest, UmProcessoMortoNaoParaOsOutros) {
    const QString banco = servidor.stringConexao();
    Trabalhador outro(banco, servidor.senha, QStringLiteral("OUTRO"));
    ASSERT_TRUE(outro.espereFeitos(0, MsPrimeiroTrabalho)) << outro.ultimoErro().toStdString();

    std::map<QString, int> feitosMortos;
    QRandomGenerator acaso(QRandomGenerator::global()->generate());
    for (int rodada = 1; rodada <= RodadasComMorte; ++rodada) {
        SCOPED_TRACE(rodada);
        Trabalhador morto(banco, servidor.senha, QStringLiteral("MORTO%1").arg(rodada));
        // Half the rounds kill it once it works (inside a transaction or a commit), half at any
        // point from its start (while it attaches, too).
        const int antes = morto.mateAoAcaso(rodada % 2 == 0, acaso, outro, MsPrimeiroTrabalho);
        ASSERT_GE(antes, 0) << "the process started again did not work: " << morto.ultimoErro().toStdString();
        feitosMortos[morto.nome()] = morto.feitos();
        EXPECT_TRUE(outro.espereFeitos(antes, MsParaSeguir))
            << "the other process stood still after the kill: " << outro.ultimoErro().toStdString();
        if (HasFailure()) return;  // the process still waiting is killed on the way out
    }
    Trabalhador ultimo(banco, servidor.senha, QStringLiteral("ULTIMO"));
    ASSERT_TRUE(ultimo.espereFeitos(0, MsPrimeiroTrabalho)) << ultimo.ultimoErro().toStdString();
    outro.mate();
    ultimo.mate();
    feitosMortos[outro.nome()] = outro.feitos();
    feitosMortos[ultimo.nome()] = ultimo.feitos();

    Conexao leitora;
    leitora.BancoDados = servidor.stringConexao();
    leitora.Senha = servidor.senha;
    ConfiraTrabalhoBanco(leitora, feitosMortos);
}

}  // namespace
