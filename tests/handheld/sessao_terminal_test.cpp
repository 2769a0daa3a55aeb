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
    RelogioFixo relogio(QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0)));
    instaleRelogio(&relogio);
    SessoesTerminal s(&conexao_);
    const QString k = "10.0.0.9";
    s.GraveSessao(k, "LOGIN", {"VENDEDOR_LOGIN", "VENDEDOR_EXPIRACAO_LOGIN"},
                  {"ANA", ValorToTextoLivre(ReturnSegundosAgora() - Valor::deInteiro(1))});
    EXPECT_EQ(s.VendedorLogado(k), "");
    s.GraveCampo(k, "VENDEDOR_EXPIRACAO_LOGIN", ValorToTextoLivre(ReturnSegundosAgora()));
    EXPECT_EQ(s.VendedorLogado(k), "ANA");
    EXPECT_EQ(TextoInteiroToValor(s.LeiaCampoSessao(k, "VENDEDOR_EXPIRACAO_LOGIN")),
              ReturnSegundosAgora() + Valor::deInteiro(60 * 60));
    instaleRelogio(nullptr);
    s.GraveCampo(k, "VENDEDOR_EXPIRACAO_LOGIN", "abc");
    EXPECT_EQ(s.VendedorLogado(k), "");
}

// The clock set back after a login: the expiry on the row now lies further ahead than a fresh
// login's, the seller's idle time is unknown and the login has expired; set forward past the
// expiry, it has expired too.
TEST_F(SessaoTerminalTest, AClockSetBackOrForwardAfterTheLoginEndsIt) {
    const struct {
        int passo;  // seconds the clock moves after the login
        bool logado;
    } casos[] = {{0, true}, {-30 * 60, true}, {-31 * 60, false}, {-3900, false}, {20 * 60, true}, {2 * 3600, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.passo);
        RelogioFixo relogio(QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0)));
        instaleRelogio(&relogio);
        SessoesTerminal s(&conexao_);
        const QString k = "10.0.0.7";
        // Logged in 30 minutes ago.
        s.GraveSessao(k, "LOGIN", {"VENDEDOR_LOGIN", "VENDEDOR_EXPIRACAO_LOGIN"},
                      {"ANA", ValorToTextoLivre(ReturnSegundosAgora() + Valor::deInteiro(30 * 60))});
        relogio.ajuste(relogio.agora().addSecs(c.passo));
        EXPECT_EQ(s.VendedorLogado(k), c.logado ? "ANA" : "");
        instaleRelogio(nullptr);
    }
}

}  // namespace
