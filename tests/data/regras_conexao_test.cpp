// Connection strings, the engine-version rule, the server-date check and the database settings.
#include "common/caminhos.h"
#include "common/codec.h"
#include "data/config_bd.h"
#include "data/regras_conexao.h"
#include "support/estacao_temporaria.h"

#include "support/impressao.h"

#include <gtest/gtest.h>

namespace {

TEST(StringConexao, HostPortaEPasta) {
    const QString pasta = QStringLiteral("/estacao-de-teste-inexistente/DATA/BD");
    const struct {
        const char* host;
        int porta;
        bool localhostDepois;
        const char* texto;
        const char* hostDepois;
    } casos[] = {
        {"LOCALHOST", 3050, false, "/estacao-de-teste-inexistente/DATA/BD/X.FDB", ""},
        {"LOCALHOST", 3050, true, "/estacao-de-teste-inexistente/DATA/BD/X.FDB", "LOCALHOST"},
        {"LOCALHOST", 3051, false, "LOCALHOST/3051:/estacao-de-teste-inexistente/DATA/BD/X.FDB", "LOCALHOST"},
        {"localhost", 3050, false, "localhost/3050:/estacao-de-teste-inexistente/DATA/BD/X.FDB", "localhost"},
        {"SERVIDOR", 3050, true, "SERVIDOR/3050:/estacao-de-teste-inexistente/DATA/BD/X.FDB", "SERVIDOR"},
        {"", 3050, false, "/estacao-de-teste-inexistente/DATA/BD/X.FDB", ""},
        {"", 3050, true, "/estacao-de-teste-inexistente/DATA/BD/X.FDB", "LOCALHOST"},
        {"192.168.0.10", 3051, true, "192.168.0.10/3051:/estacao-de-teste-inexistente/DATA/BD/X.FDB", "192.168.0.10"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.host) + ":" + std::to_string(caso.porta));
        ConfigBancoDados config;
        config.Maquina = QString::fromLatin1(caso.host);
        config.Porta = caso.porta;
        EXPECT_EQ(MonteStringConexao(config, pasta, "X.FDB", caso.localhostDepois),
                  QString::fromLatin1(caso.texto));
        EXPECT_EQ(config.Maquina, QString::fromLatin1(caso.hostDepois));
    }
}

TEST(StringConexao, HostVazioGuardadoComoLocalhostValeNaProximaVez) {
    ConfigBancoDados config;
    config.Maquina.clear();
    config.Porta = 3050;
    MonteStringConexao(config, "/srv", "S.FDB", true);
    ASSERT_EQ(config.Maquina, "LOCALHOST");
    config.Porta = 3052;
    EXPECT_EQ(MonteStringConexao(config, "/srv", "S.FDB", true), "LOCALHOST/3052:/srv/S.FDB");
}

TEST(StringConexao, ArquivoLocalDeOutroSistemaAchadoEmQualquerCaixa) {
    EstacaoTemporaria estacao;
    estacao.escreva("AUT/automacao/data/pemudb_aut.fdb", "x");
    ConfigBancoDados config;
    EXPECT_EQ(MonteStringConexao(config, estacao.pasta() + "AUT", "AUTOMACAO/DATA/PEMUDB_AUT.FDB", false),
              caminho(estacao.pasta(), "AUT/automacao/data/pemudb_aut.fdb"));
    // The settings keep the folder in capitals.
    EXPECT_EQ(MonteStringConexao(config, (estacao.pasta() + "AUT").toUpper(), "AUTOMACAO/DATA/PEMUDB_AUT.FDB", false),
              caminho(estacao.pasta(), "AUT/automacao/data/pemudb_aut.fdb"));
}

TEST(VersaoFirebird, SoAPartirDe212) {
    const struct { const char* versao; int numero; bool aceita; } casos[] = {
        {"2.1.1", 211, false}, {"2.0.7", 207, false}, {"", 0, false}, {"2.1.2", 212, true},
        {"2.5.9", 259, true},  {"3.0.10", 3010, true}, {"3.0.11", 3011, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.versao);
        EXPECT_EQ(NumeroVersaoFirebird(caso.versao), caso.numero);
        EXPECT_EQ(VersaoFirebirdAceita(caso.versao), caso.aceita);
    }
    EXPECT_EQ(MensagemVersaoFirebirdRecusada(""),
              QStringLiteral("Versão do gerenciado do banco de dados FIREBIRD (v) diferente da exigida pelo sistema "
                             "(v2.1.2 ou >). Faça a atualização do mesmo e tente novamente!"));
}

TEST(DataServidor, ConferidaERescrita) {
    const struct { const char* lida; bool aceita; const char* reescrita; } casos[] = {
        {"15/03/2026", true, "15/03/2026"}, {"5/3/2026", true, "05/03/2026"},   {"01/01/2013", true, "01/01/2013"},
        {"31/12/2012", false, nullptr},     {"2026-03-15", false, nullptr},     {"15/3/26", false, nullptr},
        {"00/03/2026", false, nullptr},     {"15/00/2026", false, nullptr},     {"", false, nullptr},
        {"15/03/", false, nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.lida);
        QString data = QString::fromLatin1(caso.lida);
        EXPECT_EQ(ValideDataServidor(data), caso.aceita);
        if (caso.aceita) {
            EXPECT_EQ(data, QString::fromLatin1(caso.reescrita));
        }
    }
}

TEST(ConfigBD, ArquivoBDConfigEmWindows1252) {
    EstacaoTemporaria estacao;
    EstadoMain e;
    e.PastaDados = estacao.pasta() + "DATA/";
    const QString texto = QStringLiteral(
        "LOCAL.PORTA=3052\r\nLOCAL.USUARIO=caixa\r\nLOCAL.SENHA=s3nhaÇ\r\n"
        "SERVER.MAQUINA=SERVIDOR-DO-POSTO-COM-NOME-MUITO-LONGO\r\nSERVER.PORTA=3051\r\n"
        "SERVER.PATH=C:\\PEMU\\DATA\\BD\r\nSERVER.USUARIO=SYSDBA\r\nSERVER.SENHA=\r\n"
        "comm.maquina = 10.0.0.2 \nCOMM.PORTA=abc\nCOMM.PATH=/dados\nLINHA SEM IGUAL\n;COMM.USUARIO=X\n");
    estacao.escreva("DATA/bdconfig.set", Codec::paraWin1252(texto));
    ASSERT_TRUE(CarregueBDConfig(e));
    EXPECT_EQ(e.BancoLocal.Maquina, "LOCALHOST");
    EXPECT_EQ(e.BancoLocal.Porta, 3052);
    EXPECT_EQ(e.BancoLocal.Usuario, "caixa");
    EXPECT_EQ(e.BancoLocal.Senha, QStringLiteral("s3nhaÇ"));
    EXPECT_EQ(e.BancoServer.Maquina, "SERVIDOR-DO-POSTO-COM-NOME-MUI");  // 30 characters at most
    EXPECT_EQ(e.BancoServer.Porta, 3051);
    EXPECT_EQ(e.BancoServer.Path, "C:\\PEMU\\DATA\\BD");
    EXPECT_EQ(e.BancoServer.Senha, QString::fromLatin1(SenhaPadraoBancoDados));  // empty keeps the default
    EXPECT_EQ(e.BancoComm.Maquina, "10.0.0.2");
    EXPECT_EQ(e.BancoComm.Porta, 3050);  // not a number
    EXPECT_EQ(e.BancoComm.Path, "/dados");
    EXPECT_EQ(e.BancoComm.Usuario, "SYSDBA");
}

TEST(ConfigBD, SemArquivoFicamOsPadroes) {
    EstacaoTemporaria estacao;
    EstadoMain e;
    e.BancoServer.Maquina = "ANTIGO";
    EXPECT_FALSE(CarregueBDConfig(estacao.pasta() + "NAO_HA.SET", e));
    EXPECT_EQ(e.BancoServer.Maquina, "");
    EXPECT_EQ(e.BancoServer.Porta, 3050);
    EXPECT_EQ(e.BancoServer.Usuario, "SYSDBA");
    EXPECT_EQ(e.BancoServer.Senha, QString::fromLatin1(SenhaPadraoBancoDados));
    EXPECT_EQ(e.BancoLocal.Maquina, "LOCALHOST");
}

TEST(ConfigBD, BancosDaAutomacaoEDoOleoPelasSecoesDoINI) {
    const QHash<QString, QString> ini = {
        {"Modulo Leitura das Bombas - Configuracoes|QEVO_FB_Maquina", "AUTOMACAO-PC"},
        {"Modulo Leitura das Bombas - Configuracoes|QEVO_FB_Diretorio", "C:\\QEVO"},
        {"Modulo Leitura das Bombas - Configuracoes|QEVO_FB_UserName", "QEVO"},
        {"Modulo Leitura das Bombas - Configuracoes|QEVO_FB_Senha", "cifrada"},
        {"Modulo Leitura das Bombas - Configuracoes|QEVO_FB_PortaTCP", "3055"},
        {"Modulo Troca de Oleo - Configuracoes|Maquina de instalacao do banco de dados", "OLEO-PC"},
        {"Modulo Troca de Oleo - Configuracoes|Path de instalacao do banco de dados na maquina acima", "D:\\OLEO"},
    };
    EstadoMain e;
    CarregueConfigBancosINI([&](const QString& s, const QString& k) { return ini.value(s + '|' + k); },
                            [](const QString& cifrada) { return "clara-" + cifrada; }, e);
    EXPECT_EQ(e.BancoAut.Maquina, "AUTOMACAO-PC");
    EXPECT_EQ(e.BancoAut.Path, "C:\\QEVO");
    EXPECT_EQ(e.AutDiretorio, "C:\\QEVO");
    EXPECT_EQ(e.BancoAut.Usuario, "QEVO");
    EXPECT_EQ(e.BancoAut.Senha, "clara-cifrada");
    EXPECT_EQ(e.BancoAut.Porta, 3055);
    EXPECT_EQ(e.BancoOleo.Maquina, "OLEO-PC");
    EXPECT_EQ(e.BancoOleo.Path, "D:\\OLEO");
    EXPECT_EQ(e.BancoOleo.Usuario, "SYSDBA");
    EXPECT_EQ(e.BancoOleo.Senha, QString::fromLatin1(SenhaPadraoBancoDados));
    EXPECT_EQ(e.BancoOleo.Porta, 3050);
}

}  // namespace
