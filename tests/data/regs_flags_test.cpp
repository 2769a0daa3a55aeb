// The registry and the exclusive flags on an embedded server database.
#include "common/calendario.h"
#include "common/relogio.h"
#include "data/consulta.h"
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

TEST_F(RegsFlagsTest, RegistroAtualizaAUnicaLinha) {
    ASSERT_TRUE(REGS_GravarValor("S", "K", "", "1"));
    ASSERT_TRUE(REGS_GravarValor("S", "K", "", "2"));
    ASSERT_TRUE(REGS_GravarValor("S", "k", "", "3"));  // another key: its case counts
    EXPECT_EQ(linhas("SELECT CHAVE, VALOR FROM REGS ORDER BY VALOR"), QStringList({"K|2", "k|3"}));
    // The table refuses a second row of the same three texts, whoever writes it.
    TBD::libere();
    Conexao& c = conexao(arquivoServidor());
    Transacao t(&c);
    Consulta q(&c, &t);
    q.definaSQL("INSERT INTO REGS (SESSAO, CHAVE, USUARIO, VALOR) VALUES ('S', 'K', '', '9')");
    EXPECT_FALSE(q.execute());
}

TEST_F(RegsFlagsTest, UpgradeJuntaRepetidosFicandoOMaisNovo) {
    // A database of before the unique index, where two tills filed keys twice.
    TBD::libere();
    rode(arquivoServidor(), {"DROP INDEX REGS_UNICO"});
    for (const char* linha : {"('S', 'K', '', 'VELHO')", "('S', 'K', '', 'NOVO')", "('S', 'OUTRA', '', 'A')",
                              "('S', 'OUTRA', 'JOAO', 'B')", "('S', 'OUTRA', 'JOAO', 'C')"})
        rode(arquivoServidor(), {QString("INSERT INTO REGS (SESSAO, CHAVE, USUARIO, VALOR) VALUES %1").arg(linha)});
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina == "AtualizeTabelaRegs") {
            ASSERT_TRUE(TBDVersion::RodePasso(p));
        }
    EXPECT_EQ(linhas("SELECT CHAVE, USUARIO, VALOR FROM REGS ORDER BY CHAVE, USUARIO"),
              QStringList({"K||NOVO", "OUTRA||A", "OUTRA|JOAO|C"}));
    QString lido;
    REGS_LerValor("S", "K", "", lido);
    EXPECT_EQ(lido, "NOVO");
    EXPECT_EQ(linhas("SELECT RDB$UNIQUE_FLAG FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'REGS_UNICO'"),
              QStringList{"1"});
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

// The flags read the moment from the program's clock, which the test fixes and moves.
class FlagsNoRelogio : public RegsFlagsTest {
protected:
    void SetUp() override {
        RegsFlagsTest::SetUp();
        instaleRelogio(&relogio_);
        ganchos_.agora = [](Consulta&) { return ReturnSegundosAgora(); };
        instaleGanchosFlags(&ganchos_);
    }
    void TearDown() override {
        instaleGanchosFlags(nullptr);
        instaleRelogio(nullptr);
        RegsFlagsTest::TearDown();
    }
    int64_t momento() const { return ReturnSegundosAgora().parteInteira(); }
    QStringList flags() { return linhas("SELECT CHAVE, VALOR, EXPIRACAO FROM FLAGS ORDER BY CHAVE"); }

    RelogioFixo relogio_{QDateTime(QDate(2026, 5, 4), QTime(10, 0, 0))};
    GanchosFlags ganchos_;
};

TEST_F(FlagsNoRelogio, FlagLivreTomadaRepetidaRecusadaEVencida) {
    const QString chave = "FECHAMENTO DE MULTIPLOS CAIXAS";
    const int64_t inicio = momento();
    ASSERT_TRUE(FLAGS_Adquirir(chave, "PDV01", 20));
    const QStringList tomada{QString("%1|PDV01|%2").arg(chave).arg(inicio + 1200)};
    EXPECT_EQ(flags(), tomada);

    // Its own flag again: true, the row as it was.
    relogio_.avance(60 * 1000);
    EXPECT_TRUE(FLAGS_Adquirir(chave, "PDV01", 60));
    EXPECT_EQ(flags(), tomada);
    // Another holder up to the last second before the expiry: refused.
    relogio_.avance((1200 - 60 - 1) * 1000);
    EXPECT_FALSE(FLAGS_Adquirir(chave, "PDV02", 20));
    int64_t lida = 0;
    QString dono;
    FLAGS_Ler(chave, lida, dono);
    EXPECT_EQ(dono, "PDV01");
    EXPECT_EQ(lida, inicio + 1200);

    // At the expiry itself the flag is free for another holder.
    relogio_.avance(1000);
    EXPECT_TRUE(FLAGS_Adquirir(chave, "PDV02", 20));
    EXPECT_EQ(flags(), QStringList{QString("%1|PDV02|%2").arg(chave).arg(inicio + 2400)});
}

TEST_F(FlagsNoRelogio, FlagPropriaVencidaSoETomadaDeNovoSeNinguemATomou) {
    const QString chave = "ABERTURA_CAIXA=3";
    const int64_t inicio = momento();
    ASSERT_TRUE(FLAGS_Adquirir(chave, "PDV01", 5));

    // Expired and nobody took it: the holder takes it anew, with a new expiry.
    relogio_.avance(300 * 1000);
    EXPECT_TRUE(FLAGS_Adquirir(chave, "PDV01", 5));
    EXPECT_EQ(flags(), QStringList{QString("%1|PDV01|%2").arg(chave).arg(inicio + 600)});

    // Expired, and another till takes it between this till's read and its renewal: refused, and
    // the other's flag stays.
    relogio_.avance(300 * 1000);
    ganchos_.aposLeitura = [&] {
        ganchos_.aposLeitura = nullptr;
        EXPECT_TRUE(FLAGS_Adquirir(chave, "PDV02", 5));
    };
    EXPECT_FALSE(FLAGS_Adquirir(chave, "PDV01", 5));
    EXPECT_EQ(flags(), QStringList{QString("%1|PDV02|%2").arg(chave).arg(inicio + 900)});
}

TEST_F(FlagsNoRelogio, FlagVencidaTomadaPorOutroEntreLeituraEExclusaoNaoEApagada) {
    const QString chave = "SELECAO_ABASTECIMENTO";
    rode(arquivoServidor(), {QString("INSERT INTO FLAGS VALUES ('%1', 'PDV09', %2)").arg(chave).arg(momento() - 1)});
    // PDV01 reads the expired flag; before it deletes it, PDV02 takes it.
    ganchos_.aposLeitura = [&] {
        ganchos_.aposLeitura = nullptr;
        EXPECT_TRUE(FLAGS_Adquirir(chave, "PDV02", 5));
    };
    EXPECT_FALSE(FLAGS_Adquirir(chave, "PDV01", 5));
    EXPECT_EQ(flags(), QStringList{QString("%1|PDV02|%2").arg(chave).arg(momento() + 300)});
}

TEST_F(FlagsNoRelogio, LiberarApagaSoAFlagDoProprioDono) {
    const struct {
        const char* caso;
        std::function<bool()> liberar;
        bool apagou;
    } casos[] = {
        {"another holder", [] { return FLAGS_Liberar("F", "PDV02"); }, false},
        {"the holder", [] { return FLAGS_Liberar("F", "PDV01"); }, true},
        {"this computer, not the holder", [] { return FLAGS_Liberar("F"); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        FLAGS_LiberarTodos(QString());
        ASSERT_TRUE(FLAGS_Adquirir("F", "PDV01", 5));
        EXPECT_EQ(c.liberar(), c.apagou);
        EXPECT_EQ(flags().isEmpty(), c.apagou);
    }
    const QString nome = frmMain().NomeMaquina;
    frmMain().NomeMaquina = "PDV01";
    EXPECT_TRUE(FLAGS_Liberar("F"));
    frmMain().NomeMaquina = nome;
    EXPECT_TRUE(flags().isEmpty());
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
    EXPECT_TRUE(FLAGS_Liberar("A'1", "PDV01"));
    EXPECT_FALSE(FLAGS_Liberar("A'1", "PDV01"));
    EXPECT_FALSE(FLAGS_LiberarTodos("PDV09"));
    EXPECT_TRUE(FLAGS_LiberarTodos("PDV01"));
    EXPECT_EQ(linhas("SELECT CHAVE FROM FLAGS"), QStringList{"C"});
    EXPECT_TRUE(FLAGS_LiberarTodos(""));
    EXPECT_TRUE(linhas("SELECT * FROM FLAGS").isEmpty());
    EXPECT_FALSE(FLAGS_LiberarTodos(""));
}

// A shift being closed anywhere: an unexpired flag of the prefix, whoever holds it; an expired
// one or another key is no closing.
TEST_F(RegsFlagsTest, FlagComPrefixoSoQuandoVigente) {
    EXPECT_EQ(FLAGS_ExisteComPrefixo("FECHAMENTO_CAIXA="), FlagsPrefixo::Nenhuma);
    rode(arquivoServidor(), {QString("INSERT INTO FLAGS VALUES ('FECHAMENTO_CAIXA=7', 'PDV02', %1)").arg(agora() - 1),
                             QString("INSERT INTO FLAGS VALUES ('ABERTURA', 'PDV02', %1)").arg(agora() + 600)});
    EXPECT_EQ(FLAGS_ExisteComPrefixo("FECHAMENTO_CAIXA="), FlagsPrefixo::Nenhuma);
    ASSERT_TRUE(FLAGS_Adquirir("FECHAMENTO_CAIXA=12", "PDV02", 20));
    QString chave, dono;
    EXPECT_EQ(FLAGS_ExisteComPrefixo("FECHAMENTO_CAIXA=", &chave, &dono), FlagsPrefixo::Existe);
    EXPECT_EQ(chave, "FECHAMENTO_CAIXA=12");
    EXPECT_EQ(dono, "PDV02");
}

TEST_F(RegsFlagsTest, ChaveEDonoLongosSaoCortadosEm256) {
    const QString chave = QString(300, 'K'), dono = QString(300, 'D');
    ASSERT_TRUE(FLAGS_Adquirir(chave, dono, 5));
    EXPECT_TRUE(FLAGS_Adquirir(chave, dono, 5));
    EXPECT_EQ(linhas("SELECT CHAR_LENGTH(CHAVE) || '|' || CHAR_LENGTH(VALOR) FROM FLAGS"), QStringList{"256|256"});
    EXPECT_TRUE(FLAGS_LiberarTodos(dono));
}

}  // namespace

namespace {

// A look at a flag's holder reads the server's clock in the flag's own statement (the sales screen
// looks at every item): one statement a look, an expired flag or none read as free.
TEST_F(RegsFlagsTest, AFlagsHolderIsLookedAtInOneStatementOnTheServersClock) {
    rode(arquivoServidor(), {QString("INSERT INTO FLAGS VALUES ('VIVA', 'PDV07', %1)").arg(agora() + 600),
                             QString("INSERT INTO FLAGS VALUES ('VENCIDA', 'PDV08', %1)").arg(agora() - 5)});
    int comandos = 0;
    instaleObservadorPlanos([&comandos](const QString&, const QString&) { ++comandos; });
    struct Desinstale {
        ~Desinstale() { instaleObservadorPlanos(nullptr); }
    } desinstale;
    const std::vector<std::pair<QString, QString>> casos{{"VIVA", "PDV07"}, {"VENCIDA", ""}, {"NENHUMA", ""}};
    for (const auto& [chave, dono] : casos) {
        comandos = 0;
        QString lido = QStringLiteral("lixo");
        EXPECT_TRUE(FLAGS_LerVigente(chave, lido)) << chave.toStdString();
        EXPECT_EQ(lido, dono) << chave.toStdString();
        EXPECT_EQ(comandos, 1) << chave.toStdString();
    }
}

}  // namespace
