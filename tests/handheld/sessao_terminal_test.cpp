// The terminals' sessions in the server database.
#include "common/calendario.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "data/conexao.h"
#include "handheld/sessao_terminal.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"

#include <gtest/gtest.h>

namespace {

class SessaoTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        CrieBancosEstacaoTeste(estacao_.pasta());
        if (HasFatalFailure()) return;
        conexao_.BancoDados = estacao_.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB";
        ASSERT_TRUE(conexao_.conecte());
    }
    QString menu(const QString& chave) {
        Consulta q(&conexao_);
        q.definaSQL("select ULT_MENU from VERUZID_MAIN where INDEXFIELD=:K");
        q.parametro("K", ValorSQL(chave));
        return q.abra() && !q.eof() ? q.campo("ULT_MENU").texto() : QStringLiteral("<nenhum>");
    }
    EstacaoTemporaria estacao_;
    Conexao conexao_;
};

TEST_F(SessaoTerminalTest, NovaOperacaoGuardaSoOVendedorEDoProprioTerminal) {
    SessoesTerminal s(&conexao_);
    EXPECT_EQ(s.LeiaCampoSessao("10.0.0.1", "NUNCA"), "");
    s.GraveSessao("10.0.0.1", "LOGIN", {"VENDEDOR_LOGIN", "ABAST_ID"}, {"ANA", "77"});
    s.GraveSessao("10.0.0.2", "MAIN", {"ABAST_ID"}, {"88"});
    s.GraveSessao("10.0.0.1", "", {"OUTRO"}, {"x"});
    EXPECT_EQ(menu("10.0.0.1"), "LOGIN");  // an empty menu leaves it as it was
    s.ReinicieSessao("10.0.0.1");
    EXPECT_EQ(menu("10.0.0.1"), "");
    EXPECT_EQ(s.LeiaCampoSessao("10.0.0.1", "VENDEDOR_LOGIN"), "ANA");
    EXPECT_EQ(s.LeiaCampoSessao("10.0.0.1", "ABAST_ID"), "");
    EXPECT_EQ(s.LeiaCampoSessao("10.0.0.1", "OUTRO"), "");
    EXPECT_EQ(s.LeiaCampoSessao("10.0.0.2", "ABAST_ID"), "88");
    s.LimpeSessao("10.0.0.1");
    EXPECT_EQ(s.LeiaCampoSessao("10.0.0.1", "VENDEDOR_LOGIN"), "");
}

TEST_F(SessaoTerminalTest, LoginValeAteOSegundoDaExpiracaoEESeEstende) {
    SessoesTerminal s(&conexao_);
    const QString k = "10.0.0.9";
    const std::optional<Valor> antes = s.AgoraNoServidor();
    ASSERT_TRUE(antes.has_value());
    s.GraveSessao(k, "LOGIN", {"VENDEDOR_LOGIN", "VENDEDOR_EXPIRACAO_LOGIN"},
                  {"ANA", ValorToTextoLivre(*antes - Valor::deInteiro(1))});
    EXPECT_EQ(s.VendedorLogado(k), "");
    s.GraveCampo(k, "VENDEDOR_EXPIRACAO_LOGIN", ValorToTextoLivre(*antes + Valor::deInteiro(5 * 60)));
    EXPECT_EQ(s.VendedorLogado(k), "ANA");
    const std::optional<Valor> depois = s.AgoraNoServidor();
    ASSERT_TRUE(depois.has_value());
    const Valor estendida = TextoInteiroToValor(s.LeiaCampoSessao(k, "VENDEDOR_EXPIRACAO_LOGIN"));
    EXPECT_GE(estendida, *antes + Valor::deInteiro(60 * 60));
    EXPECT_LE(estendida, *depois + Valor::deInteiro(60 * 60));
    s.GraveCampo(k, "VENDEDOR_EXPIRACAO_LOGIN", "abc");
    EXPECT_EQ(s.VendedorLogado(k), "");
}

// The expiry is a moment of the database server's clock judged on that clock: a step of the
// serving process's clock, either way, neither ends a login nor lengthens it. One further ahead
// than a fresh login's came from another clock: the seller's idle time is unknown, so it expired.
TEST_F(SessaoTerminalTest, AStepOfTheServingClockMovesNoLogin) {
    const struct {
        int passo;         // seconds the serving process's clock moves after the login
        int restante;      // seconds the row's expiry lies ahead of the database server's clock
        bool logado;
    } casos[] = {{0, 30 * 60, true},        {-30 * 60, 30 * 60, true}, {-3900, 30 * 60, true},
                 {2 * 3600, 30 * 60, true}, {-3900, -5, false},        {2 * 3600, -5, false},
                 {0, 61 * 60, false},       {-3900, 61 * 60, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("passo %1 restante %2").arg(c.passo).arg(c.restante).toStdString());
        RelogioFixo relogio(QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0)));
        instaleRelogio(&relogio);
        SessoesTerminal s(&conexao_);
        const QString k = "10.0.0.7";
        const std::optional<Valor> servidor = s.AgoraNoServidor();
        ASSERT_TRUE(servidor.has_value());
        s.GraveSessao(k, "LOGIN", {"VENDEDOR_LOGIN", "VENDEDOR_EXPIRACAO_LOGIN"},
                      {"ANA", ValorToTextoLivre(*servidor + Valor::deInteiro(c.restante))});
        relogio.ajuste(relogio.agora().addSecs(c.passo));
        EXPECT_EQ(s.VendedorLogado(k), c.logado ? "ANA" : "");
        instaleRelogio(nullptr);
    }
}

}  // namespace
