// Several automation boards: the till's requests relayed through the automation database to the
// module of each board and the answers brought back as files; the start-up that registers every
// board; the Sem Parar options handed to the module.
#include "abastecimentos_teste.h"

#include "common/arquivos_opcoes.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/config_ini.h"
#include "common/desktop.h"
#include "data/automacao/modulo_arquivos.h"
#include "data/placa_automacao_req_resp.h"
#include "pumps/comandos_automacao.h"
#include "pumps/multiplas_automacoes.h"
#include "pumps/opcoes_automacao.h"

#include <QDir>
#include <QTimer>

namespace {

class MultiplasAutomacoesTest : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        if (HasFatalFailure()) return;
        ConfigComandosAutomacao& c = configComandosAutomacao();
        c = ConfigComandosAutomacao();
        c.MultiplasAutomacoes = true;
        DefinaPastasAutomacao(c);
        ASSERT_EQ(c.PastaRequisicao, frmMain().PastaPrograma + "AUTOMACAO/REQ/");
        c.TempoResposta = 2;
        c.EsperaInicial = 0;
        QDir().mkpath(c.PastaRequisicao);
        QDir().mkpath(c.PastaResposta);
        modulo = std::make_unique<ModuloArquivosAutomacao>(simulador, estacao.pasta() + "QEVO");
        relay = std::make_unique<RelayMultiplasAutomacoes>(c.PastaRequisicao, c.PastaResposta);
        relay->log = [this](const QString& t) { logs << t; };
        execute({"insert into PLACA_AUTOMACAO_MAIN (INDEXFIELD, DELETED, NUMERO) values (1, 'F', 3)",
                 "insert into PLACA_AUTOMACAO_MAIN (INDEXFIELD, DELETED, NUMERO) values (2, 'T', 5)",
                 "alter sequence GEN_PLACA_AUTOMACAO_MAIN restart with 10"});
    }
    void TearDown() override {
        vez.stop();
        PareMultiplasAutomacoes();
        relay.reset();
        modulo.reset();
        configComandosAutomacao() = ConfigComandosAutomacao();
        AbastecimentosTeste::TearDown();
    }
    // The relay and the board's module take turns, as the thread and the module program do.
    void sirva(int32_t placa) {
        QObject::connect(&vez, &QTimer::timeout, [this, placa] {
            relay->ciclo(simulador.conexao());
            modulo->atendaPlaca(simulador.conexao(), placa);
        });
        vez.start(5);
    }
    void peca(const QString& nome, const QStringList& linhas = {"REQ"}) {
        ASSERT_TRUE(SaveFileFromStringList(configComandosAutomacao().PastaRequisicao + nome, linhas));
    }
    QStringList arquivos(const QString& pasta) const { return QDir(pasta).entryList(QDir::Files); }
    void falhe(const QString& linha) { ASSERT_TRUE(GraveArquivoTexto(modulo->pastaEstado() + "FALHAS.INI", linha)); }

    std::unique_ptr<ModuloArquivosAutomacao> modulo;
    std::unique_ptr<RelayMultiplasAutomacoes> relay;
    QStringList logs;
    QTimer vez;
};

// "dia" and "segundos" as a key carries them after its last "-".
QString momento(int dia, int segundos) { return QString("%1%2").arg(dia, 7, 10, QChar('0')).arg(segundos, 7, 10, QChar('0')); }

TEST_F(MultiplasAutomacoesTest, ARequestBecomesARowAndItsAnswerAFile) {
    const int dia = DataToDiaSerial("12/12/2026");
    const QString chave = "3_MODULOATIVO-" + momento(dia, 12 * 3600 + 34 * 60 + 56) + "77";
    peca(chave + ".ASK");
    peca("3_MODULOATIVO.ASK");  // no moment in the key
    relay->ciclo(simulador.conexao());
    EXPECT_EQ(valor("select count(*) from PLACA_AUTOMACAO_REQ_RESP where RESULTADO = 'P' and PLACA_AUTOMACAO_MAIN_ID = 1"), "2");
    EXPECT_EQ(valor("select DATAHORA_REQUISICAO from PLACA_AUTOMACAO_REQ_RESP where CHAVE = '" + chave + "'"),
              "12/12/2026 12:34:56");
    EXPECT_EQ(valor("select DATAHORA_REQUISICAO from PLACA_AUTOMACAO_REQ_RESP where CHAVE = '3_MODULOATIVO'"),
              "15/03/2024 10:30:00");
    relay->ciclo(simulador.conexao());
    EXPECT_TRUE(arquivos(configComandosAutomacao().PastaResposta).isEmpty()) << "nothing answered yet";
    EXPECT_EQ(modulo->atendaPlaca(simulador.conexao(), 3), 2);
    EXPECT_EQ(modulo->atendaPlaca(simulador.conexao(), 3), 0) << "a row is answered once";
    relogio_.avance(1000);
    relay->ciclo(simulador.conexao());
    QStringList respostas = arquivos(configComandosAutomacao().PastaResposta);
    respostas.sort();
    EXPECT_EQ(respostas, (QStringList{chave + ".RET", "3_MODULOATIVO.RET"}));
    EXPECT_TRUE(arquivos(configComandosAutomacao().PastaRequisicao).isEmpty());
    // The row of a key with its moment stays for the purge; the other goes, so its key can return.
    EXPECT_EQ(valor("select list(CHAVE) from PLACA_AUTOMACAO_REQ_RESP"), chave);
    EXPECT_TRUE(logs.isEmpty()) << logs.join('\n').toStdString();
}

TEST_F(MultiplasAutomacoesTest, KeysWithoutABoardAreReportedAndNeverRegistered) {
    for (const char* nome : {"MODULOATIVO-00000010000001.ASK", "0_MODULOATIVO.ASK", "SEMPONTO", "x.TTT.ASK", "3_A.DIR"})
        peca(nome);
    relay->ciclo(simulador.conexao());
    relay->ciclo(simulador.conexao());
    EXPECT_EQ(valor("select count(*) from PLACA_AUTOMACAO_REQ_RESP"), "0");
    const QString erro = "Múltiplas automações thread: Erro ao processar requisição: Impossível determinar o número da "
                         "automação na chave: ";
    EXPECT_EQ(logs, (QStringList{erro + "0_MODULOATIVO.ASK", erro + "MODULOATIVO-00000010000001.ASK", erro + "SEMPONTO",
                                 erro + "0_MODULOATIVO.ASK", erro + "MODULOATIVO-00000010000001.ASK", erro + "SEMPONTO"}));
    // A board that is not there: the row cannot be saved, every pass.
    logs.clear();
    peca("9_MODULOATIVO.ASK");
    relay->ciclo(simulador.conexao());
    EXPECT_TRUE(logs.filter("É necessário informar a placa de automação").size() == 1) << logs.join('\n').toStdString();
}

TEST_F(MultiplasAutomacoesTest, AnAnswerNamesOnlyAFileOfItsOwnKey) {
    peca("3_GETCONFIG.ASK");
    relay->ciclo(simulador.conexao());
    execute({"update PLACA_AUTOMACAO_REQ_RESP set RESULTADO = 'R', RESP_FILE = '../../ESCAPOU.OK', RESP = 'x'"});
    relay->ciclo(simulador.conexao());
    EXPECT_FALSE(QFile::exists(configComandosAutomacao().PastaResposta + "../../ESCAPOU.OK"));
    EXPECT_EQ(arquivos(configComandosAutomacao().PastaRequisicao), QStringList{"3_GETCONFIG.ASK"}) << "tried again later";
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(logs[0].contains("../../ESCAPOU.OK"));
    // "A" is a row taken and not answered: it waits however long.
    execute({"update PLACA_AUTOMACAO_REQ_RESP set RESULTADO = 'A', RESP_FILE = '3_GETCONFIG.OK'"});
    relay->ciclo(simulador.conexao());
    EXPECT_TRUE(arquivos(configComandosAutomacao().PastaResposta).isEmpty());
}

TEST_F(MultiplasAutomacoesTest, RowsOverAMonthOldArePurged) {
    relogio_.ajuste(QDateTime(QDate(2026, 3, 31), QTime(12, 0, 0)));
    execute({"insert into PLACA_AUTOMACAO_REQ_RESP (INDEXFIELD, PLACA_AUTOMACAO_MAIN_ID, DATAHORA_REQUISICAO, CHAVE, "
             "RESULTADO) values (1, 1, '2026-02-28 11:59:59', 'VELHA', 'R')",
             "insert into PLACA_AUTOMACAO_REQ_RESP (INDEXFIELD, PLACA_AUTOMACAO_MAIN_ID, DATAHORA_REQUISICAO, CHAVE, "
             "RESULTADO) values (2, 1, '2026-02-28 12:00:01', 'NOVA', 'R')"});
    relay->ciclo(simulador.conexao());
    EXPECT_EQ(valor("select list(CHAVE) from PLACA_AUTOMACAO_REQ_RESP"), "NOVA");
}

TEST_F(MultiplasAutomacoesTest, CommandsGoThroughTheBoardsModule) {
    sirva(3);
    ConfigComandosAutomacao& c = configComandosAutomacao();
    c.NumeroAutomacaoPrincipal = 3;
    const QStringList config{QChar(0xFE) + QString("PORTA") + QChar(0xFE)};
    EXPECT_TRUE(Qevo_SetConfig(config));
    QStringList lida;
    EXPECT_TRUE(Qevo_GetConfig(lida));
    EXPECT_EQ(lida, config);
    // Silent: the row is taken and never answered; the command gives up after its reply time.
    relogio_.avance(1000);
    falhe("GETCONFIG=SILENCIO");
    espereMensagem("MÓDULO DE LEITURA DE BOMBAS:\r\rNão houve resposta ao comunicar com o módulo de leitura de bombas. "
                   "Peça ao gerente responsável verificar se o mesmo está on-line.!");
    lida = {"antes"};
    EXPECT_FALSE(Qevo_GetConfig(lida));
    EXPECT_EQ(lida, QStringList{"antes"});
    // Garbage: it reaches the till and is refused by its check lines.
    relogio_.avance(1000);
    falhe("GETCONFIG=LIXO");
    EXPECT_FALSE(Qevo_GetConfig(lida));
    EXPECT_EQ(lida, QStringList{"antes"});
}

TEST_F(MultiplasAutomacoesTest, StartUpRegistersEveryActiveBoard) {
    execute({"insert into PLACA_AUTOMACAO_MAIN (INDEXFIELD, DELETED, NUMERO) values (3, 'F', 4)"});
    QObject::connect(&vez, &QTimer::timeout, [this] {
        modulo->atendaPlaca(simulador.conexao(), 3);
        modulo->atendaPlaca(simulador.conexao(), 4);
    });
    vez.start(5);
    ASSERT_TRUE(GraveChaveINI(ArquivoConfigINI(), "Modulo Leitura das Bombas - Configuracoes", "QEVO_MultiplasAutomacoes", "S"));
    ASSERT_TRUE(InicieModuloAutomacao());
    ASSERT_NE(threadMultiplasAutomacoes(), nullptr);
    EXPECT_TRUE(threadMultiplasAutomacoes()->isRunning());
    EXPECT_EQ(configComandosAutomacao().NumeroAutomacaoPrincipal, 3);
    EXPECT_EQ(configComandosAutomacao().NumeroAutomacao, 4);
    PareMultiplasAutomacoes();
    relogio_.avance(1000);
    // Board 3 silent: the start-up tells which and stops the relay.
    falhe("*=SILENCIO");
    configComandosAutomacao().TempoResposta = 1;
    espereMensagem("Falha ao inicializar o módulo de múltiplas automações:\rO módulo responsável pela leitura das bombas "
                   "número 3 não está ativo!");
    EXPECT_FALSE(InicieModuloAutomacao());
    EXPECT_EQ(threadMultiplasAutomacoes(), nullptr);
}

TEST_F(MultiplasAutomacoesTest, WithoutBoardsBoardOneIsMade) {
    execute({"delete from PLACA_AUTOMACAO_MAIN"});
    QObject::connect(&vez, &QTimer::timeout, [this] { modulo->atendaPlaca(simulador.conexao(), 1); });
    vez.start(5);
    ASSERT_TRUE(GraveChaveINI(ArquivoConfigINI(), "Modulo Leitura das Bombas - Configuracoes", "QEVO_MultiplasAutomacoes", "S"));
    ASSERT_TRUE(InicieModuloAutomacao());
    EXPECT_EQ(valor("select NUMERO || DELETED from PLACA_AUTOMACAO_MAIN"), "1F");
}

TEST_F(MultiplasAutomacoesTest, SemPararOptionsOfTheBackOffice) {
    ConfigComandosAutomacao c;
    AplicaOpcoesSemParar({"OP78_SemParar_Ativo=T", "OP78_SemParar_CodEstabelecimento=9876",
                          "OP78_SemParar_EnderecoWebService=https://semparar.example/ws", "OP78_SemParar_Bicos=01;02"},
                         c);
    EXPECT_TRUE(c.SemPararAtivo);
    EXPECT_EQ(c.SemPararCodEstabelecimento, "9876");
    EXPECT_EQ(c.SemPararEnderecoWebService, "https://semparar.example/ws");
    EXPECT_EQ(c.SemPararBicos, "01;02");
    AplicaOpcoesSemParar({"OP78_SemParar_Ativo=F", "OP78_SemParar_Bicos=01"}, c);
    EXPECT_FALSE(c.SemPararAtivo);
    EXPECT_TRUE(c.SemPararCodEstabelecimento.isEmpty());
    // From the station's share folder at start-up.
    QDir().mkpath(frmMain().PastaShare);
    ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169078.PEMU"), frmMain().PastaShare + "WC6169078.PEMU",
                                   {"OP78_SemParar_Ativo=T", "OP78_SemParar_Bicos=07"}));
    CarregueOpcoesAutomacao();
    EXPECT_TRUE(configComandosAutomacao().SemPararAtivo);
    EXPECT_EQ(configComandosAutomacao().SemPararBicos, "07");
    EXPECT_TRUE(configComandosAutomacao().MultiplasAutomacoes == false);
}

}  // namespace

// After a data update each board not deleted learns this terminal's configuration again, and the
// commands address the board they addressed before; a board that does not answer is written to
// the monthly log.
TEST_F(MultiplasAutomacoesTest, AfterAnUpdateEveryActiveBoardIsSentTheConfiguration) {
    execute({"insert into PLACA_AUTOMACAO_MAIN (INDEXFIELD, DELETED, NUMERO) values (3, 'F', 4)"});
    simulador.diario = estacao.pasta() + "DIARIO.TXT";
    const auto registros = [this](int placa) {
        QStringList l;
        CarregueArquivoTexto(simulador.diario, l);
        return int(std::count_if(l.cbegin(), l.cend(), [placa](const QString& linha) {
            return linha.contains(QStringLiteral(" PLACA %1 %1_ADD_DIR").arg(placa));
        }));
    };
    QObject::connect(&vez, &QTimer::timeout, [this] {
        relay->ciclo(simulador.conexao());
        modulo->atendaPlaca(simulador.conexao(), 3);
        modulo->atendaPlaca(simulador.conexao(), 4);
    });
    vez.start(5);
    ConfigComandosAutomacao& c = configComandosAutomacao();
    c.NumeroAutomacao = 4;
    ASSERT_TRUE(EnvieConfiguracoesAutomacao());
    EXPECT_EQ(registros(3), 1);
    EXPECT_EQ(registros(4), 1);
    EXPECT_EQ(registros(5), 0) << "a deleted board";
    EXPECT_EQ(c.NumeroAutomacao, 4);
    // Board 4 gone quiet: the others still get it, and the log names the one that did not.
    vez.stop();
    QObject::disconnect(&vez, nullptr, nullptr, nullptr);
    QObject::connect(&vez, &QTimer::timeout, [this] {
        relay->ciclo(simulador.conexao());
        modulo->atendaPlaca(simulador.conexao(), 3);
    });
    vez.start(5);
    relogio_.avance(1000);
    c.TempoResposta = 1;
    EXPECT_FALSE(EnvieConfiguracoesAutomacao());
    EXPECT_EQ(registros(3), 2);
    EXPECT_EQ(c.NumeroAutomacao, 4);
    QStringList log;
    CarregueArquivoTexto(caminho(frmMain().PastaLog, relogio().agora().toString("MM-yyyy") + ".LOG"), log);
    EXPECT_TRUE(log.join('\n').contains("Módulo múltiplas automações (atualização de dados): Falha ao enviar "
                                        "configurações aos servidores de automação: placa 4 não respondeu"))
        << log.join('\n').toStdString();
}
