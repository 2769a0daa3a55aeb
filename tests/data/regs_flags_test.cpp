// The registry and the exclusive flags on an embedded server database.
#include "common/calendario.h"
#include "data/regs_flags.h"
#include "esquema_fixture.h"

namespace {

class RegsFlagsTest : public EsquemaTest {
protected:
    void SetUp() override {
        EsquemaTest::SetUp();
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const Passo& p : TBDVersion::Passos()) {
            if (p.rotina == "AtualizeTabelaRegs" || p.rotina == "AtualizeTabelaFlags") {
                ASSERT_TRUE(TBDVersion::RodePasso(p));
            }
        }
    }
    QStringList linhas(const QString& sql) { return valores(arquivoServidor(), sql); }
    // The server's clock as the program's timestamp (the engine runs in this process).
    static int64_t agora() { return ReturnSegundosAgora().parteInteira(); }
};

struct CasoRegistro {
    const char* nome;
    QStringList gravar;   // section, key, user, value
    QString linhaGravada; // SESSAO|CHAVE|USUARIO|VALOR
    QStringList ler;      // section, key, user
    QString lido;
};

class RegistroTest : public RegsFlagsTest, public ::testing::WithParamInterface<CasoRegistro> {};

TEST_P(RegistroTest, GravaELe) {
    const CasoRegistro& c = GetParam();
    ASSERT_TRUE(REGS_GravarValor(c.gravar[0], c.gravar[1], c.gravar[2], c.gravar[3]));
    EXPECT_EQ(linhas("SELECT SESSAO, CHAVE, USUARIO, VALOR FROM REGS"), QStringList{c.linhaGravada});
    QString lido = "lixo";
    REGS_LerValor(c.ler[0], c.ler[1], c.ler[2], lido);
    EXPECT_EQ(lido, c.lido);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RegistroTest,
    ::testing::Values(
        CasoRegistro{"SecaoEUsuarioEmMaiusculas", {" pemupdv ", " Versao ", "", "1.2"}, "PEMUPDV|Versao||1.2",
                     {"PEMUPDV", "Versao", ""}, "1.2"},
        CasoRegistro{"ChaveGuardaSuaCaixa", {"pemupdv", "Versao", "", "1.2"}, "PEMUPDV|Versao||1.2",
                     {"PEMUPDV", "VERSAO", ""}, ""},
        CasoRegistro{"ValorEmMaiusculasComAcentos", {"s", "k", "joão", "abc ação"}, "S|k|JOÃO|ABC AÇÃO",
                     {"S", "k", "João"}, "ABC AÇÃO"},
        CasoRegistro{"ApostrofoEGuardado", {"FOOD", "D'AGUA", "", "copo d'agua"}, "FOOD|D'AGUA||COPO D'AGUA",
                     {"FOOD", "D'AGUA", ""}, "COPO D'AGUA"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(RegsFlagsTest, RegistroAtualizaAUnicaLinhaENuncaUmaRepetida) {
    ASSERT_TRUE(REGS_GravarValor("S", "K", "", "1"));
    ASSERT_TRUE(REGS_GravarValor("S", "K", "", "2"));
    EXPECT_EQ(linhas("SELECT VALOR FROM REGS"), QStringList{"2"});

    rode(arquivoServidor(), {"INSERT INTO REGS (SESSAO, CHAVE, USUARIO, VALOR) VALUES ('S', 'K', '', '9')"});
    QString lido = "x";
    REGS_LerValor("S", "K", "", lido);
    EXPECT_EQ(lido, "");  // filed twice: no value
    ASSERT_TRUE(REGS_GravarValor("S", "K", "", "3"));
    EXPECT_EQ(linhas("SELECT VALOR FROM REGS ORDER BY VALOR"), QStringList({"2", "3", "9"}));
}

TEST_F(RegsFlagsTest, RegistroSemTabelaDaVazioEFalso) {
    TBD::libere();  // a table in use cannot be dropped
    rode(arquivoServidor(), {"DROP TABLE REGS"});
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    QString lido = "x";
    REGS_LerValor("S", "K", "", lido);
    EXPECT_EQ(lido, "");
    EXPECT_FALSE(REGS_GravarValor("S", "K", "", "1"));
}

TEST_F(RegsFlagsTest, FlagLivreTomadaRepetidaRecusadaEVencida) {
    const QString chave = "FECHAMENTO DE MULTIPLOS CAIXAS";
    const int64_t antes = agora();
    ASSERT_TRUE(FLAGS_Adquirir(chave, "PDV01", 20));
    const int64_t depois = agora();
    const QStringList linha = linhas("SELECT CHAVE, VALOR, EXPIRACAO FROM FLAGS");
    ASSERT_EQ(linha.size(), 1);
    const int64_t expiracao = linha[0].section('|', 2).toLongLong();
    EXPECT_EQ(linha[0].section('|', 0, 1), chave + "|PDV01");
    EXPECT_GE(expiracao, antes + 1200);
    EXPECT_LE(expiracao, depois + 1200);

    // Its own flag again: true, the row as it was.
    EXPECT_TRUE(FLAGS_Adquirir(chave, "PDV01", 60));
    EXPECT_EQ(linhas("SELECT CHAVE, VALOR, EXPIRACAO FROM FLAGS"), linha);
    // Another holder before the expiry: refused.
    EXPECT_FALSE(FLAGS_Adquirir(chave, "PDV02", 20));
    int64_t lida = 0;
    QString dono;
    FLAGS_Ler(chave, lida, dono);
    EXPECT_EQ(dono, "PDV01");
    EXPECT_EQ(lida, expiracao);

    // Once its moment has come, the flag is free for another holder.
    rode(arquivoServidor(), {QString("UPDATE FLAGS SET EXPIRACAO = %1").arg(agora())});
    EXPECT_TRUE(FLAGS_Adquirir(chave, "PDV02", 20));
    EXPECT_EQ(linhas("SELECT VALOR FROM FLAGS"), QStringList{"PDV02"});
}

TEST_F(RegsFlagsTest, LerFlagVencidaDaVazioEApagaALinha) {
    rode(arquivoServidor(),
         {QString("INSERT INTO FLAGS VALUES ('ABERTURA', 'PDV03', %1)").arg(agora() - 1)});
    int64_t expiracao = 99;
    QString dono = "x";
    FLAGS_Ler("ABERTURA", expiracao, dono);
    EXPECT_EQ(dono, "");
    EXPECT_EQ(expiracao, 0);
    EXPECT_TRUE(linhas("SELECT * FROM FLAGS").isEmpty());
    FLAGS_Ler("NENHUMA", expiracao, dono);
    EXPECT_EQ(dono, "");
}

TEST_F(RegsFlagsTest, LiberarUmaOuTodas) {
    for (const char* f : {"A'1", "B", "C"}) ASSERT_TRUE(FLAGS_Adquirir(f, QString(f) == "C" ? "PDV02" : "PDV01", 5));
    EXPECT_TRUE(FLAGS_Liberar("A'1"));
    EXPECT_FALSE(FLAGS_Liberar("A'1"));
    EXPECT_FALSE(FLAGS_LiberarTodos("PDV09"));
    EXPECT_TRUE(FLAGS_LiberarTodos("PDV01"));
    EXPECT_EQ(linhas("SELECT CHAVE FROM FLAGS"), QStringList{"C"});
    EXPECT_TRUE(FLAGS_LiberarTodos(""));
    EXPECT_TRUE(linhas("SELECT * FROM FLAGS").isEmpty());
    EXPECT_FALSE(FLAGS_LiberarTodos(""));
}

TEST_F(RegsFlagsTest, ChaveEDonoLongosSaoCortadosEm256) {
    const QString chave = QString(300, 'K'), dono = QString(300, 'D');
    ASSERT_TRUE(FLAGS_Adquirir(chave, dono, 5));
    EXPECT_TRUE(FLAGS_Adquirir(chave, dono, 5));
    EXPECT_EQ(linhas("SELECT CHAR_LENGTH(CHAVE) || '|' || CHAR_LENGTH(VALOR) FROM FLAGS"), QStringList{"256|256"});
    EXPECT_TRUE(FLAGS_LiberarTodos(dono));
}

}  // namespace
