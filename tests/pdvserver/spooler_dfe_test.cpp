// The spooler's row in DFE_SPOOLERS_ALIVE on an embedded server database: written with the lists'
// counts and the emission type, into contingency when the internet is down and back when it
// answers again; the SAT time-out table; the flags panel's delete key.
#include "common/calendario.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/schema/bdversion.h"
#include "server/estado_servidor.h"
#include "pdvserver/painel_flags.h"
#include "dfe/sat/sat_servidor.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/opcoes_spooler.h"
#include "dfe/servidor/sync_dfe.h"
#include "dfe/spooler/processador_fila_dfe.h"
#include "pdvserver/spooler_dfe.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class FilaDFeAnotada final : public ProcessadorFilaDFe {
public:
    QList<int> passes;
    void DFe_Spooler_OrganizaFila(TipoFilaDFe tipo) override { passes << int(tipo); }
    bool SAT_RecupereUltimaSessao(const QStringList&) override { return true; }
    QString DescricaoStatus(int status) override { return QStringLiteral("status %1").arg(status); }
};

class SpoolerDFeTest : public ::testing::Test {
protected:
    void SetUp() override {
        EstadoMain& e = frmMain();
        CrieBancosEstacaoTeste(estacao.pasta());
        e.NomeMaquina = QStringLiteral("SERVIDOR01");
        e.ModoDFeAtivo = true;
        e.TipoDFe = 2;
        estadoServidor() = EstadoServidor();
        estadoServidor().SerieNFCe = 3;
        instaleRelogio(&relogio);
        instaleProcessadorFilaDFe(&fila);
    }
    void TearDown() override {
        instaleProcessadorFilaDFe(nullptr);
        instaleRelogio(nullptr);
        TBD::libere();
        EstadoMain& e = frmMain();
        e.ModoDFeAtivo = false;
        e.TipoDFe = 0;
        e.BDLocalConectado = e.BDServerConectado = false;
        estadoServidor() = EstadoServidor();
    }
    QString linha(const QString& sql) { return LinhaDoServidorTeste(sql); }
    void rode(const QString& sql) { RodeNoServidorTeste(sql); }
    void documento(int id, int status, int tipoEmissao) {
        rode(QStringLiteral("insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, "
                            "SOLICITACAO_ESTACAO, SOLICITACAO_DATAHORA, SPOOLER_DATAHORA_FIM, TP_EMIS, XML_PEDIDO) "
                            "values (%1, 65, 3, %1, %2, 'SERVIDOR01', 'PDV01', '2026-12-15 09:00:00', "
                            "'2026-12-15 09:00:03', %3, '<x/>')")
                 .arg(id)
                 .arg(status)
                 .arg(tipoEmissao));
    }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    RelogioFixo relogio{QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0))};
    FilaDFeAnotada fila;
};

const char* const ColunasAlive = "select NOME_SPOOLER, DATAHORA_PING, TP_EMIS, SERIE_NFCE, DFE_MODELO, "
                                 "STATUS_QDE_CONTINGENCIA, STATUS_QDE_TIMEOUT, CONTINGENCIA_JUSTIFICATIVA, "
                                 "CONTINGENCIA_DATAHORA_ENTRADA from DFE_SPOOLERS_ALIVE";

// The first update inserts the row with the lists' counts; no internet puts it in contingency at
// once, and the first update with the internet back returns it to 1 with both columns null.
TEST_F(SpoolerDFeTest, TheAliveRowCarriesTheCountsAndTheEmissionType) {
    documento(1, 1001, 9);
    documento(2, 1003, 9);
    documento(3, 901, 1);
    documento(4, 100, 1);
    SupervisaoSpooler spooler;
    spooler.Crie();
    spooler.ListeFilaContingencia();
    spooler.ListeFilaTimeOut();
    ASSERT_EQ(spooler.ListaContingencia.size(), 2);
    EXPECT_EQ(spooler.ListaContingencia[0].celulas[4], "1001") << "status ascending";
    EXPECT_EQ(spooler.ListaContingencia[1].corStatus, QColor(0, 128, 192));
    EXPECT_EQ(spooler.ListaContingencia[0].celulas[8], "3(s)");
    EXPECT_EQ(spooler.ListaContingencia[0].dicaStatus, "status 1001");
    EXPECT_EQ(spooler.TempoMedioEmissao, "tempo médio emissão: 3,0s.");

    estadoServidor().ConexaoInternetOK = false;
    EXPECT_TRUE(spooler.AtualizeSpoolerAlive());
    // The entry on the database server's clock, the one the tills' documents carry.
    const QString entrada = linha("select CONTINGENCIA_DATAHORA_ENTRADA from DFE_SPOOLERS_ALIVE");
    EXPECT_EQ(linha(ColunasAlive), "SERVIDOR01|15/12/2026 10:00:00|9|3|65|2|1|" + QString(JustificativaSemInternet) +
                                       '|' + entrada);
    EXPECT_EQ(linha("select iif(datediff(second from CONTINGENCIA_DATAHORA_ENTRADA to current_timestamp) between 0 and 60, "
                    "1, 0) from DFE_SPOOLERS_ALIVE"),
              "1");
    EXPECT_TRUE(spooler.AvisoContingenciaVisivel);
    EXPECT_EQ(spooler.AvisoContingenciaTitulo, "OPERANDO EM CONTINGÊNCIA DESDE " + entrada);

    relogio.avance(10000);
    estadoServidor().ConexaoInternetOK = true;
    EXPECT_TRUE(spooler.AtualizeSpoolerAlive());
    EXPECT_EQ(linha(ColunasAlive), "SERVIDOR01|15/12/2026 10:00:10|1|3|65|2|1||");
    EXPECT_FALSE(spooler.AvisoContingenciaVisivel);
    EXPECT_EQ(linha("select VALOR from REGS where SESSAO = 'LAYOUT_SAT'"), QString(QChar(0xFE)).repeated(6));
}

// The server's start takes the NFC-e and NF-e series the back office assigns to its machine, and
// the NFC-e one goes into the spooler's row that the tills read; a station whose files do not
// name this machine leaves both at 0 and, in NFC-e mode, says so.
TEST_F(SpoolerDFeTest, TheStartTakesTheSeriesAssignedToThisMachine) {
    const auto registro = [](const char* maquina, const char* serie) {
        return QByteArray("SPOOLER=\xFE") + maquina + "\xFE\xFE" + serie + "\xFE\r\n";
    };
    struct Caso {
        const char* nome;
        const char* maquina;  // the machine the files name; nullptr: no files
        int serieNFCe, serieNFe;
        bool avisa;
    };
    const Caso casos[] = {
        {"this machine", "SERVIDOR01", 7, 4, false},
        {"another machine", "CAIXA02", 0, 0, true},
        {"no files", nullptr, 0, 0, true},
    };
    const QString aviso = QStringLiteral("A máquina \"SERVIDOR01\" NÃO foi definida nas configurações do módulo gerencial "
                                         "como SERVIDORA dos PDVs");
    for (const Caso& c : casos) {
        for (const char* nome : {"WC6169070.PEMU", "WC6169081.PEMU"}) QFile::remove(frmMain().PastaDados + nome);
        if (c.maquina) {
            // The other machine's record first: only this machine's own record counts.
            estacao.escrevaOpcoes("DATA/WC6169070.PEMU", registro("CAIXA09", "9") + registro(c.maquina, "7"));
            estacao.escrevaOpcoes("DATA/WC6169081.PEMU", registro(c.maquina, "4"));
        }
        estadoServidor().SerieNFCe = 3;  // what an earlier start left
        if (c.avisa) operador.responda(mrOk);
        const qsizetype antes = operador.pedidos().size();
        SupervisaoSpooler spooler;
        spooler.Crie();
        spooler.IniciePainelDFe();
        EXPECT_EQ(estadoServidor().SerieNFCe, c.serieNFCe) << c.nome;
        EXPECT_EQ(spoolerNFe().Serie, c.serieNFe) << c.nome;
        const QList<PedidoOperador> pedidos = operador.pedidos().mid(antes);
        EXPECT_EQ(pedidos.size(), c.avisa ? 1 : 0) << c.nome;
        if (!pedidos.isEmpty()) EXPECT_TRUE(pedidos[0].texto.contains(aviso)) << c.nome << pedidos[0].texto.toStdString();
        estadoServidor().ConexaoInternetOK = true;
        EXPECT_TRUE(spooler.AtualizeSpoolerAlive()) << c.nome;
        EXPECT_EQ(linha("select SERIE_NFCE from DFE_SPOOLERS_ALIVE"), QString::number(c.serieNFCe)) << c.nome;
    }
}

// A request for contingency enters it with its justification; it lasts while the internet is
// down, and ends once the minutes the options give have passed, also when the clock is set back
// an hour and minutes or forward two hours after it began: neither kept for the length of the
// step nor ended at once.
TEST_F(SpoolerDFeTest, ARequestedContingencyLastsItsMinutes) {
    estadoServidor().ConexaoInternetOK = true;
    estadoServidor().MinutosMaximosContingencia = 10;
    for (const int passo : {0, -3900, 7200}) {
        SCOPED_TRACE(passo);
        rode(QStringLiteral("delete from DFE_SPOOLERS_ALIVE"));
        SupervisaoSpooler spooler;
        spooler.Crie();
        ASSERT_TRUE(spooler.AtualizeSpoolerAlive(QString::fromUtf8(JustificativaFalhasSefaz)));
        EXPECT_EQ(linha("select TP_EMIS, CONTINGENCIA_JUSTIFICATIVA from DFE_SPOOLERS_ALIVE"),
                  "9|" + QString::fromUtf8(JustificativaFalhasSefaz));
        relogio.avance(60 * 1000);
        relogio.ajuste(relogio.agora().addSecs(passo));
        spooler.AtualizeSpoolerAlive();
        EXPECT_EQ(linha("select TP_EMIS from DFE_SPOOLERS_ALIVE"), "9");
        relogio.avance(8 * 60 * 1000);
        spooler.AtualizeSpoolerAlive();
        EXPECT_EQ(linha("select TP_EMIS from DFE_SPOOLERS_ALIVE"), "9");
        relogio.avance(60 * 1000);
        spooler.AtualizeSpoolerAlive();
        EXPECT_EQ(linha("select TP_EMIS, CONTINGENCIA_JUSTIFICATIVA from DFE_SPOOLERS_ALIVE"), "1|");
    }
}

// An earlier run's contingency is aged on the database server's clock, which stamped its entry:
// a step of this server's clock neither ends it early nor keeps it for the step's length; an
// entry ahead of the database server's clock has an unknown age and is over.
TEST_F(SpoolerDFeTest, AnEarlierRunsContingencyIsAgedOnTheDatabaseServersClock) {
    estadoServidor().ConexaoInternetOK = true;
    estadoServidor().MinutosMaximosContingencia = 10;
    const struct {
        int minutosAtras, passo;
        const char* tipo;
    } casos[] = {{9, 0, "9"},     {11, 0, "1"},    {9, 3600, "9"},  {11, 3600, "1"}, {9, -3600, "9"},
                 {11, -3600, "1"}, {9, -600, "9"}, {11, -600, "1"}, {-5, 0, "1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 min ago, step %2 s").arg(c.minutosAtras).arg(c.passo).toStdString());
        rode(QStringLiteral("update or insert into DFE_SPOOLERS_ALIVE (NOME_SPOOLER, DATAHORA_PING, TP_EMIS, SERIE_NFCE, "
                            "CONTINGENCIA_JUSTIFICATIVA, CONTINGENCIA_DATAHORA_ENTRADA) values ('SERVIDOR01', "
                            "current_timestamp, 9, 3, '%1', dateadd(%2 minute to current_timestamp)) matching (NOME_SPOOLER)")
                 .arg(QString::fromUtf8(JustificativaFalhasSefaz))
                 .arg(-c.minutosAtras));
        const QDateTime servidor = BD().FB_MomentoServidor();
        ASSERT_TRUE(servidor.isValid());
        relogio.ajuste(servidor.addSecs(c.passo));
        SupervisaoSpooler spooler;
        spooler.Crie();
        spooler.AtualizeSpoolerAlive();
        EXPECT_EQ(linha("select TP_EMIS from DFE_SPOOLERS_ALIVE"), c.tipo);
    }
}

// A document's service time, request to end, is counted on the database server's clock, which
// stamps both ends: the PDV server's clock an hour ahead or behind does not move the time shown.
TEST_F(SpoolerDFeTest, TheServiceTimeShownRunsOnTheDatabaseServersClock) {
    for (const int passo : {0, 3600, -3600}) {
        SCOPED_TRACE(passo);
        rode(QStringLiteral("delete from DFE_MAIN"));
        const QDateTime antes = BD().FB_MomentoServidor();
        ASSERT_TRUE(antes.isValid());
        relogio.ajuste(antes.addSecs(passo));
        rode(QStringLiteral("insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, "
                            "SOLICITACAO_ESTACAO, SOLICITACAO_DATAHORA, TP_EMIS, XML_PEDIDO) values (1, 65, 3, 1, "
                            "1001, 'SERVIDOR01', 'PDV01', '%1', 9, '<x/>')")
                 .arg(antes.addSecs(-300).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        ASSERT_TRUE(DFe_MarqueFimAtendimento(1, QStringLiteral("teste")));
        const qint64 decorridos = antes.secsTo(BD().FB_MomentoServidor());
        SupervisaoSpooler spooler;
        spooler.Crie();
        spooler.ListeFilaContingencia();
        ASSERT_EQ(spooler.ListaContingencia.size(), 1);
        const QString tempo = spooler.ListaContingencia[0].celulas[8];
        ASSERT_TRUE(tempo.endsWith(QStringLiteral("(s)"))) << tempo.toStdString();
        const qint64 segundos = tempo.chopped(3).toLongLong();
        EXPECT_GE(segundos, 300);
        EXPECT_LE(segundos, 300 + decorridos + 1);
    }
}

// The on-line timer: the first ten ticks each run a queue pass whatever the interval says, the
// eleventh waits for it; outside the electronic-document modes the timer switches itself off.
TEST_F(SpoolerDFeTest, TheFirstTenOnLineTicksEachRunAPass) {
    estadoServidor().IntervaloFilaOnLine = 120;
    SupervisaoSpooler spooler;
    spooler.Crie();
    for (int i = 0; i < 11; ++i) {
        spooler.DFe_Spooler_OnLineTimer();
        EXPECT_TRUE(spooler.TimerOnLine);
        relogio.avance(1000);
    }
    EXPECT_EQ(fila.passes.size(), 10);
    estadoServidor().PainelModalAberto = true;
    estadoServidor().ProximaFilaOnLine = Valor();
    spooler.DFe_Spooler_OnLineTimer();
    EXPECT_EQ(fila.passes.size(), 10) << "a modal panel open: nothing";
    estadoServidor().PainelModalAberto = false;
    frmMain().ModoDFeAtivo = false;
    spooler.DFe_Spooler_OnLineTimer();
    EXPECT_FALSE(spooler.TimerOnLine);
}

// The SAT's next status query: in 300 s once the device told its serial and address and its
// operation state, in 5 s (with the spooler row rewritten) while any of them is missing.
TEST_F(SpoolerDFeTest, TheSATIsAskedAgainSoonUntilItsSerialAndAddressAreKnown) {
    frmMain().TipoDFe = 1;
    const QString semConexao = QString::fromUtf8(EstadoSAT::SemConexao);
    const struct {
        const char* serie;
        QString ip;
        bool estadoVazio;
        int proxima;
    } casos[] = {
        {"900004019", "192.168.0.50", false, 300},
        {"", "192.168.0.50", false, 5},
        {"900004019", semConexao, false, 5},
        {"900004019", "192.168.0.50", true, 5},
    };
    // The device answers its operational status with the case's serial, address and state.
    class SATComStatus final : public DispositivoSAT {
    public:
        RespostaSAT TrocarCodigoAtivacao(const QString&, int, const QString&, const QString&) override { return {}; }
        RespostaSAT ExecuteTesteFimAFim(const QString&, const QString&) override { return {}; }
        QString ConsultarSATSimples() override { return QStringLiteral("000001|08000|SAT em operação||"); }
        QString ConsultarStatusOperacional(int, const QString&) override {
            QStringList campos(28);
            campos[0] = QStringLiteral("000002");
            campos[1] = QStringLiteral("10000");
            campos[2] = QStringLiteral("Resposta com sucesso.");
            campos[5] = serie;
            campos[6] = QStringLiteral("DHCP");
            campos[7] = ip;
            campos[27] = estado;
            return campos.join(u'|');
        }
        QString serie, ip, estado;
    } dispositivo;
    instaleDispositivoSAT(&dispositivo);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.proxima);
        SupervisaoSpooler spooler;
        spooler.Crie();
        spooler.SpoolerSATConfigurado = true;
        dispositivo.serie = QString::fromLatin1(c.serie);
        dispositivo.ip = c.ip;
        dispositivo.estado = c.estadoVazio ? QString() : QStringLiteral("0");
        estadoServidor().ProximaAtualizacaoSpoolerAlive = ReturnSegundosMonotonicos() + Valor::deInteiro(60);
        relogio.avance(6000);
        spooler.DFe_Spooler_OnLineTimer();
        EXPECT_EQ(spooler.ProximaConsultaStatusSAT, ReturnSegundosMonotonicos() + Valor::deInteiro(c.proxima));
        EXPECT_EQ(estadoServidor().ProximaAtualizacaoSpoolerAlive < ReturnSegundosMonotonicos(), c.proxima == 5);
        EXPECT_EQ(spooler.sat.Serie, QString::fromLatin1(c.serie).isEmpty() ? QString() : QString::fromLatin1(c.serie));
    }
    instaleDispositivoSAT(nullptr);
}

// The contingency timer runs its four passes only with the internet.
TEST_F(SpoolerDFeTest, TheContingencyTimerStopsWithoutInternet) {
    SupervisaoSpooler spooler;
    spooler.Crie();
    relogio.avance(61000);
    spooler.DFe_Spooler_ContingenciaTimer();
    EXPECT_TRUE(fila.passes.isEmpty());
    EXPECT_EQ(spooler.UltimaChecagemContingencia, "PARADA (SEM INTERNET)");
    estadoServidor().ConexaoInternetOK = true;
    relogio.avance(61000);
    spooler.DFe_Spooler_ContingenciaTimer();
    EXPECT_EQ(fila.passes, QList<int>({1, 2, 3, 4}));
    EXPECT_TRUE(spooler.TimerContingencia);
}

// The computer's clock set back an hour and minutes, a few minutes, or forward two hours while the
// server runs: the on-line pass (no sale asking for one) and the contingency, time-out, rejected
// and cancellation passes keep the seconds of a run whose clock was never touched.
TEST_F(SpoolerDFeTest, AClockSetBackOrForwardNeitherStopsNorHastensTheQueuePasses) {
    estadoServidor().ConexaoInternetOK = true;
    estadoServidor().IntervaloFilaOnLine = 120;
    // The window's timers: the on-line one every second, the contingency one every ten.
    const auto rode = [this](int passo) {
        fila.passes.clear();
        SupervisaoSpooler spooler;
        spooler.Crie();
        QList<QPair<int, int>> passes;  // second, kind of pass
        for (int segundo = 0; segundo < 1400; ++segundo) {
            if (segundo == 100) relogio.ajuste(relogio.agora().addSecs(passo));
            const qsizetype antes = fila.passes.size();
            spooler.DFe_Spooler_OnLineTimer();
            if (segundo % 10 == 0) spooler.DFe_Spooler_ContingenciaTimer();
            for (qsizetype i = antes; i < fila.passes.size(); ++i) passes << qMakePair(segundo, fila.passes.at(i));
            relogio.avance(1000);
        }
        return passes;
    };
    const QList<QPair<int, int>> semPasso = rode(0);
    ASSERT_EQ(semPasso.count(qMakePair(1260, 1)), 1) << "the contingency passes at the first tick past 60 s";
    ASSERT_EQ(semPasso.count(qMakePair(1329, 1)), 0);
    ASSERT_EQ(semPasso.count(qMakePair(1209, 0)), 1) << "the on-line pass every 120 s after the first ten";
    for (const int passo : {-3900, -120, 7200}) {
        SCOPED_TRACE(passo);
        EXPECT_EQ(rode(passo), semPasso);
    }
}

// The SAT sale the sender marked is recorded for this station and listed; cleared, none is.
TEST_F(SpoolerDFeTest, TheSatTimeOutIsRecordedListedAndCleared) {
    frmMain().TipoDFe = 1;
    estadoServidor().JanelaServidorAberta = true;
    rode(QStringLiteral("insert into REGS (SESSAO, CHAVE, USUARIO, VALOR) values ('SAT_ENVIARVENDAS', 'ULTIMODFE', '', "
                        "'\u00FEX\u00FE\u00FE77\u00FE')"));
    QStringList sessoes;
    EXPECT_TRUE(ListeSessoesSATTimeOut(sessoes));
    EXPECT_EQ(sessoes, QStringList({QStringLiteral("\u00FESERVIDOR01\u00FE\u00FE77\u00FE\u00FE0\u00FE")}));
    EXPECT_TRUE(estadoServidor().SessaoSATEmTimeOut);
    rode(QStringLiteral("delete from REGS"));
    EXPECT_TRUE(GraveSessaoSATTimeOut(0));
    EXPECT_FALSE(ListeSessoesSATTimeOut(sessoes));
    EXPECT_FALSE(estadoServidor().SessaoSATEmTimeOut);
}

// A list's double-click: the request's XML on the first columns, the answer (or the error) on the
// status column with the notice of a rejected contingency document, nothing elsewhere; a document
// gone gives the message. The on-line list hands the document to the upload export.
TEST_F(SpoolerDFeTest, ADoubleClickShowsTheDocumentsXml) {
    documento(7, 1003, 9);
    rode("update DFE_MAIN set MENSAGEM_ERRO = 'Rejeicao: 999' where INDEXFIELD = 7");
    documento(8, 100, 1);
    SupervisaoSpooler spooler;
    spooler.Crie();
    const QString exportado = SincronismoDFe::NomeArquivoSync001(8);
    spooler.ListeFilaOnLine();
    spooler.ListeFilaContingencia();
    ASSERT_EQ(spooler.ListaContingencia.size(), 1);
    spooler.MostreXMLDocumento(1, 0, 4);
    EXPECT_TRUE(spooler.XMLVisivel);
    EXPECT_EQ(spooler.XMLId, "7");
    EXPECT_TRUE(spooler.XMLTexto.startsWith("Rejeicao: 999\n\nEsta nota foi enviada para a SEFAZ em modo contingência"))
        << spooler.XMLTexto.toStdString();
    spooler.FecheXML();
    spooler.MostreXMLDocumento(1, 0, 6);
    EXPECT_FALSE(spooler.XMLVisivel);
    EXPECT_FALSE(QFile::exists(exportado));
    ASSERT_EQ(spooler.ListaOnLine.size(), 2);
    spooler.MostreXMLDocumento(0, 0, 2);
    EXPECT_EQ(spooler.XMLTexto, "<x/>");
    EXPECT_TRUE(QFile::exists(exportado)) << "the on-line list's document goes to the upload export";
    rode("delete from DFE_MAIN where INDEXFIELD = 8");
    operador.responda(mrOk);
    spooler.MostreXMLDocumento(0, 0, 0);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto, "Erro ao extrair XML de pedido do banco de dados ou XML inexistente!");
}

// The Delete key frees only the selected flag of that holder (a quote in a name too); the list
// is read again and the selection stays on the last row.
TEST_F(SpoolerDFeTest, DeletingAFlagRemovesOnlyThatHoldersRow) {
    rode("insert into FLAGS (CHAVE, VALOR, EXPIRACAO) values ('CAIXA=1', 'PDV01', 0)");
    rode("insert into FLAGS (CHAVE, VALOR, EXPIRACAO) values ('CAIXA=2', 'PDV01', 1000)");
    rode("insert into FLAGS (CHAVE, VALOR, EXPIRACAO) values ('CAIXA=3', 'PDV''02', 2000)");
    PainelFlags painel;
    painel.ListeFlags();
    ASSERT_EQ(painel.linhas().size(), 3);
    EXPECT_EQ(painel.linhas()[0][2], "(N/D)") << "no expiry sorts first";
    painel.selecione(0);
    EXPECT_TRUE(painel.ExcluaFlagSelecionado());
    EXPECT_EQ(linha("select list(CHAVE) from FLAGS"), "CAIXA=2,CAIXA=3");
    painel.selecione(1);
    EXPECT_EQ(painel.detalheValor, "PDV'02");
    EXPECT_TRUE(painel.ExcluaFlagSelecionado());
    EXPECT_EQ(linha("select list(CHAVE) from FLAGS"), "CAIXA=2");
    EXPECT_EQ(painel.selecionada(), 0) << "the selection moves to the last row";
}

}  // namespace
