// What the PDV server's screen shows of the terminals: each terminal once in the grid, in the
// first empty row or after the others, with the seller logged in and the last action; the last
// request with its answer.
#include "handheld/painel_pos.h"

#include <gtest/gtest.h>

namespace {

TEST(PainelPOS, CadaTerminalUmaVezNaGrade) {
    PainelPOS painel;
    EXPECT_EQ(painel.estado().status, QString::fromUtf8("Serviço INATIVO !"));
    ASSERT_EQ(painel.estado().linhas.size(), 1);
    EXPECT_EQ(painel.terminalDaLinha(0), QString());
    painel.definaServico("7077", "http://10.0.0.2/");
    painel.registreRequisicao("QUERY.ACTION=\nSYSTEM.REMOTE_ADDR=10.0.0.7", "10.0.0.7", "", "", "<html>login</html>");
    painel.registreRequisicao("QUERY.ACTION=MAIN", "10.0.0.8", "ANA", "MAIN", "<html>menu</html>");
    painel.registreRequisicao("QUERY.ACTION=PGAB_TEFDEB", "10.0.0.7", "JOSE", "PGAB_TEFDEB", "<html>cartao</html>");
    const PainelPOS::Estado e = painel.estado();
    EXPECT_TRUE(e.status.startsWith(QString::fromUtf8("ATIVO ("))) << e.status.toStdString();
    EXPECT_EQ(e.porta, "7077");
    EXPECT_EQ(e.endereco, "http://10.0.0.2/");
    EXPECT_EQ(e.log, "QUERY.ACTION=PGAB_TEFDEB\n*** RESPOSTA ***\n<html>cartao</html>");
    ASSERT_EQ(e.linhas.size(), 2);
    EXPECT_EQ(e.linhas[0][0], "10.0.0.7");
    EXPECT_EQ(e.linhas[0][2], "JOSE");
    EXPECT_EQ(e.linhas[0][3], "PGAB_TEFDEB");
    EXPECT_EQ(e.linhas[1][0], "10.0.0.8");
    EXPECT_EQ(e.linhas[1][3], "MAIN");
    EXPECT_EQ(painel.terminalDaLinha(1), "10.0.0.8");
    EXPECT_EQ(painel.terminalDaLinha(2), QString());
    painel.registreRequisicao("", "10.0.0.9", "", "", "");
    EXPECT_EQ(painel.estado().linhas[2][3], "LOGIN");
}

TEST(PainelPOS, UmErroDeConfiguracaoSoMostraARequisicao) {
    PainelPOS painel;
    painel.registreRequisicao("QUERY.ACTION=MAIN", "10.0.0.8", "ANA", "MAIN", "<html>menu</html>");
    const PainelPOS::Estado antes = painel.estado();
    painel.registreSoRequisicao("QUERY.ACTION=\nSYSTEM.REMOTE_ADDR=10.0.0.7");
    const PainelPOS::Estado e = painel.estado();
    EXPECT_EQ(e.log, "QUERY.ACTION=\nSYSTEM.REMOTE_ADDR=10.0.0.7");
    EXPECT_EQ(e.status, antes.status);
    ASSERT_EQ(e.linhas.size(), 1);
    EXPECT_EQ(e.linhas[0][0], "10.0.0.8");
}

}  // namespace
