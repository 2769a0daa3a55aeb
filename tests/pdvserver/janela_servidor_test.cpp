// The PDV server's window: its start runs the services in their fixed order (and stops at an
// expired certificate), the on-screen log keeps its newest lines, the keys never close it, only
// the closing login does, and the window fits a 1024x768 screen with every control laid out.
#include "common/codec.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/calendario.h"
#include "common/rede.h"
#include "common/relogio.h"
#include "customers/fichas/catraca_fichas.h"
#include "server/estado_servidor.h"
#include "handheld/servico_pos_estacao.h"
#include "pdvserver/frmserver_main.h"
#include "pdvserver/servicos_servidor.h"
#include "support/estacao_temporaria.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"
#include "support/sonda_estilos.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The start's steps noting their names through the fixture; those in "sem" have no body, as for a
// feature not in this version.
class PartidaAnotada final : public ServicosServidor {
public:
    using ServicosServidor::ServicosServidor;
    bool temPasso(PassoPartida passo) const override { return !sem.contains(int(passo)); }
    bool VerifiqueCertificadoServidor() override {
        anote("certificado");
        return certificadoValido;
    }
    QString VerifiqueEnvioEmail() override {
        anote("email");
        return QStringLiteral("posto@exemplo.com.br");
    }
    ConfigCatraca LeiaConfigCatraca() override {
        anote("catraca");
        return ConfigCatraca{true, 2, QStringLiteral("C:/CATRACA"), QStringLiteral("9")};
    }
    void LimpeAtividadeNFCe() override { anote("atividadeNFCe"); }
    void IniciarThreadEmail() override { anote("threadEmail"); }
    void CarregueComandasDisponiveis() override { anote("comandas"); }
    void InicieServicoPOS() override { anote("pos"); }
    void IniciarThreadDFe() override { anote("threadDFe"); }
    bool AbraPortaTCPFilaEmissao(int porta) override {
        anote(QStringLiteral("porta %1").arg(porta));
        return true;
    }
    void ListeNotasSegurasPendentes() override { anote("notasSeguras"); }
    void ExecuteRevisaoCFOP() override { anote("revisaoCFOP"); }
    void LimpeHistoricoRejeicao() override { anote("historicoRejeicao"); }
    bool VerifiqueConexaoInternet() override {
        if (!anoteInternet) return ServicosServidor::VerifiqueConexaoInternet();
        anote("internet");
        return true;
    }

    std::function<void(const QString&)> anote = [](const QString&) {};
    bool certificadoValido = true, anoteInternet = true;
    QSet<int> sem;
};


class JanelaServidorTest : public ::testing::Test {
protected:
    void SetUp() override {
        estadoServidor() = EstadoServidor();
        instaleRelogio(&relogio);
        frmMain().NomeMaquina = QStringLiteral("SERVIDOR01");
        // The back office names this machine as the one that issues the station's NFC-e and NF-e.
        for (const char* nome : {"DATA/WC6169070.PEMU", "DATA/WC6169081.PEMU"})
            estacao.escrevaOpcoes(nome, "SPOOLER=\xFESERVIDOR01\xFE\xFE" "1\xFE\r\n");
    }
    void TearDown() override {
        instaleRelogio(nullptr);
        EstadoMain& e = frmMain();
        e.ModoDFeAtivo = false;
        e.TipoDFe = 0;
        estadoServidor() = EstadoServidor();
    }
    // Every step of the start notes its name.
    PartidaAnotada& anoteTudo(ServidorMain& s) {
        const auto anote = [this](const char* nome) { return [this, nome] { passos << nome; }; };
        auto partida = std::make_unique<PartidaAnotada>(s);
        partida->anote = [this](const QString& nome) { passos << nome; };
        partida->certificadoValido = certificadoValido;
        PartidaAnotada& p = *partida;
        s.instaleServicos(std::move(partida));
        s.Minimize = anote("minimizar");
        s.Termine = anote("terminar");
        s.AtiveCiclico = anote("ciclico");
        return p;
    }
    // The secure invoice, the order pads and the handheld pages switched on.
    static CondicoesServidor comNotaSegura() {
        CondicoesServidor c;
        c.NotaSegura = c.MicroTerminais = c.PaginasPOS = true;
        return c;
    }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    RelogioFixo relogio{QDateTime(QDate(2026, 12, 15), QTime(7, 30, 0))};
    QStringList passos;
    bool certificadoValido = true;
};

TEST_F(JanelaServidorTest, TheStartRunsTheServicesInTheirOrderAndThePassLast) {
    frmMain().ModoDFeAtivo = true;
    frmMain().TipoDFe = 2;
    frmMain().PortaTCPServidor = 7465;
    ServidorMain servidor(comNotaSegura());
    anoteTudo(servidor);
    servidor.StartUpTimer();
    EXPECT_EQ(passos, QStringList({"minimizar", "certificado", "email", "catraca", "internet",
                                   "atividadeNFCe", "threadEmail", "comandas", "pos", "threadDFe", "porta 7465",
                                   "notasSeguras", "revisaoCFOP", "historicoRejeicao", "ciclico"}));
    EXPECT_EQ(servidor.SituacaoEnvioEmail, "ATIVO! Remetente: posto@exemplo.com.br");
    EXPECT_EQ(servidor.CatracaModelo, "Modelo: Tecnibra (prefixo \"9\")");
    EXPECT_GT(estadoServidor().ProximaCatraca, Valor()) << "the turnstile pass is due";
    EXPECT_TRUE(servidor.spooler().TimerOnLine && servidor.spooler().TimerContingencia);
    EXPECT_TRUE(estadoServidor().ConexaoInternetOK);
    frmMain().PortaTCPServidor = 7464;
}

// A step left without a body (a feature not in this version) says so once in the log and the
// start goes on; the order pads' and handheld pages' steps run only where they are set up.
TEST_F(JanelaServidorTest, AStepWithoutBodyIsLoggedAndTheStartGoesOn) {
    frmMain().ModoDFeAtivo = true;
    frmMain().TipoDFe = 2;
    ServidorMain servidor({});
    anoteTudo(servidor).sem = {int(PassoPartida::ExecuteRevisaoCFOP), int(PassoPartida::VerifiqueEnvioEmail)};
    servidor.StartUpTimer();
    EXPECT_EQ(passos, QStringList({"minimizar", "certificado", "catraca", "internet", "atividadeNFCe",
                                   "threadDFe", "porta 7464", "historicoRejeicao", "ciclico"}));
    for (const char* nome : {"revisão de CFOP", "envio do consumo via e-mail"})
        EXPECT_EQ(servidor.log().filter(TextoServicoAusente(QString::fromUtf8(nome))).size(), 1) << nome;
    EXPECT_TRUE(servidor.CiclicoAtivo);
}

// An expired certificate in NFC-e mode: the timed dialog, the end of the program, nothing after.
TEST_F(JanelaServidorTest, AnExpiredCertificateEndsTheStartBeforeAnyService) {
    frmMain().ModoDFeAtivo = true;
    frmMain().TipoDFe = 2;
    certificadoValido = false;
    ServidorMain servidor({});
    anoteTudo(servidor);
    QString titulo;
    operador.conduza(TfrmMyTimerDialog::NomeForma, [&titulo](QDialog& d) {
        titulo = static_cast<TfrmMyTimerDialog&>(d).logica().titulo();
        return int(mrOk);
    });
    servidor.StartUpTimer();
    EXPECT_EQ(titulo, "CERTIFICADO DIGITAL VENCIDO");
    EXPECT_EQ(passos, QStringList({"minimizar", "certificado", "terminar"}));
    EXPECT_FALSE(servidor.CiclicoAtivo);
}

// The 1001st line cuts the memo to its newest 900; the log file keeps every line.
TEST_F(JanelaServidorTest, TheLogKeepsItsNewestLines) {
    ServidorMain servidor({});
    for (int i = 1; i <= 1001; ++i) servidor.GraveLog(QStringLiteral("evento %1").arg(i));
    ASSERT_EQ(servidor.log().size(), 900);
    EXPECT_EQ(servidor.log().first(), "15/12/2026 07:30:00: evento 102");
    EXPECT_EQ(servidor.log().last(), "15/12/2026 07:30:00: evento 1001");
    EXPECT_EQ(estacao.leia("LOG/PDV/SERVIDOR 15-12-2026.LOG").count("evento"), 1001);
}

// Alt+F4, Enter and Esc never close the window; Esc minimises; F5 on the on-line list makes the
// queue due; the "x" label ends the program only after a login allowed option 99.
TEST_F(JanelaServidorTest, OnlyAnAllowedLoginClosesTheServer) {
    ServidorMain servidor({});
    anoteTudo(servidor);
    for (int tecla : {int(Qt::Key_F4), int(Qt::Key_Return), int(Qt::Key_Escape)})
        EXPECT_TRUE(servidor.FormKeyDown(tecla, Qt::AltModifier, false)) << tecla;
    servidor.FormKeyPress(QChar(27));
    EXPECT_EQ(passos, QStringList({"minimizar"}));
    estadoServidor().ProximaFilaOnLine = Valor::deInteiro(999999999);
    EXPECT_TRUE(servidor.FormKeyDown(Qt::Key_F5, {}, true));
    EXPECT_EQ(estadoServidor().ProximaFilaOnLine, Valor());

    int login = -1;
    servidor.PecaLoginFechar = [&login] { return login; };
    EXPECT_FALSE(servidor.btnCloseClick());
    EXPECT_FALSE(passos.contains("terminar"));
    login = 4;
    EXPECT_TRUE(servidor.btnCloseClick());
    EXPECT_TRUE(passos.contains("terminar"));
}

// The customers' e-mail list: codes above zero with a plausible address (field 31); the same
// file again is not read again, a changed one is.
TEST_F(JanelaServidorTest, TheCustomerEmailListLoadsOnlyAChangedFile) {
    const auto linhaCliente = [](const QString& codigo, const QString& email) {
        QStringList campos(32);
        campos[0] = codigo;
        campos[1] = QStringLiteral("JOÃO");
        campos[31] = email;
        return QString(QChar(0xFE)) + campos.join(QString(2, QChar(0xFE))) + QChar(0xFE);
    };
    const auto grave = [&](const QStringList& linhas) {
        estacao.escreva("DATA/SHARE/CLIENTES.PEMU", Codec::paraWin1252(linhas.join("\r\n") + "\r\n"));
    };
    grave({linhaCliente("12", "joao@posto.com.br"), linhaCliente("13", "sem arroba.com"),
           linhaCliente("0", "zero@posto.com.br")});
    ServidorMain servidor({});
    servidor.CarregueEmailsClientes();
    EXPECT_EQ(servidor.ReturnEmailCliente(12), "joao@posto.com.br");
    EXPECT_EQ(servidor.ReturnEmailCliente(13), "");
    EXPECT_EQ(servidor.ReturnEmailCliente(0), "");
    const QString md5 = servidor.MD5ListaEmails;
    EXPECT_EQ(md5.size(), 32);
    grave({linhaCliente("12", "joao@posto.com.br"), linhaCliente("13", "sem arroba.com"),
           linhaCliente("0", "zero@posto.com.br")});
    int recargas = 0;
    servidor.Mudou = [&recargas] { ++recargas; };
    servidor.CarregueEmailsClientes();
    EXPECT_EQ(recargas, 0) << "the same contents are not read again";
    EXPECT_EQ(servidor.MD5ListaEmails, md5);
    grave({linhaCliente("13", "maria@posto.com.br")});
    servidor.CarregueEmailsClientes();
    EXPECT_EQ(servidor.ReturnEmailCliente(12), "");
    EXPECT_EQ(servidor.ReturnEmailCliente(13), "maria@posto.com.br");
    EXPECT_EQ(servidor.Barra, 0);
}

// The clickable labels make their service due at the next pass; the turnstile log names the model.
TEST_F(JanelaServidorTest, ClickableLabelsMakeTheirServiceDueAndTheTurnstileLogNamesItsModel) {
    ServidorMain servidor({});
    servidor.agenda().Inicie();
    relogio.avance(1000);
    const Valor agora = ReturnSegundosMonotonicos();
    const struct {
        void (ServidorMain::*clique)();
        ServicoCiclico servico;
    } casos[] = {{&ServidorMain::Label60Click, ServicoCiclico::ListaFlags},
                 {&ServidorMain::pn_SC001_lb_nomeClick, ServicoCiclico::SyncDFe001},
                 {&ServidorMain::pn_SC002_lb_nomeClick, ServicoCiclico::SyncDFe002}};
    for (const auto& c : casos) {
        EXPECT_GT(servidor.agenda().proxima(c.servico), agora);
        (servidor.*c.clique)();
        EXPECT_EQ(servidor.agenda().proxima(c.servico), agora);
    }
    EXPECT_TRUE(GraveLogCatraca(2, QStringLiteral("XML postado: 1")));
    EXPECT_TRUE(GraveLogCatraca(1, QStringLiteral("XML postado: 2")));
    const QString log = Codec::deWin1252(estacao.leia("LOG/PDV/CATRACA 15-12-2026.LOG"));
    EXPECT_TRUE(log.contains("> (NÃO IDENTIFICADA) XML postado: 1")) << log.toStdString();
    EXPECT_TRUE(log.contains("> (HENRY LUMEN) XML postado: 2")) << log.toStdString();
}

TEST_F(JanelaServidorTest, TheWindowFitsTheScreen) {
    EXPECT_EQ(TfrmServer_Main::GeometriaNaTela(QRect(0, 0, 1280, 1024)), QRect(30, 175, 1220, 673));
    EXPECT_EQ(TfrmServer_Main::GeometriaNaTela(QRect(0, 0, 1024, 768)).width(), 1024);

    // In an electronic-document mode, with the documents' panel shown.
    frmMain().ModoDFeAtivo = true;
    frmMain().TipoDFe = 2;
    TfrmServer_Main janela;
    EXPECT_EQ(ControlesForaDeLayout(&janela).join('\n'), QString());
    EXPECT_TRUE(janela.timerCiclico()->interval() == 1000 && !janela.timerCiclico()->isActive());
    EXPECT_EQ(janela.timerContingencia()->interval(), 10000);
    const QSize minimo = janela.minimumSizeHint();
    EXPECT_LE(minimo.width(), 1024);
    EXPECT_LE(minimo.height(), 768);
    DimensioneJanela(&janela, QSize(1024, 768));
    EXPECT_EQ(janela.size(), QSize(1024, 673)) << "shown at its own size on a 1024-pixel screen";
    EXPECT_EQ(ControlesForaDaJanela(&janela).join('\n'), QString());
    EXPECT_EQ(RotulosCortados(&janela).join('\n'), QString());
    DimensioneJanela(&janela, QSize(1024, 768));
    EXPECT_EQ(janela.size(), QSize(1024, 768));
    EXPECT_EQ(ControlesForaDaJanela(&janela).join('\n'), QString());
    EXPECT_EQ(RotulosCortados(&janela).join('\n'), QString());
    EXPECT_TRUE(janela.findChild<QWidget*>("pnDFE")->isVisible());
    EXPECT_TRUE(janela.timerStartUp()->isActive()) << "the first showing arms the start";
    janela.timerStartUp()->stop();
    EXPECT_EQ(janela.findChild<QLabel*>("Titulo")->text(), "PEMUPDV Server v" + frmMain().VersaoSistema.left(7));
    janela.logica().GraveLog(QStringLiteral("linha"));
    EXPECT_TRUE(janela.memoLog()->toPlainText().endsWith("07:30:00: linha"));

    // The number-gap thread's panel.
    EXPECT_TRUE(janela.findChild<QWidget*>("pnQuebraSeq")->isVisible());
    janela.logica().MostreChecagemQuebras(QStringLiteral("15/12/2026 07:30:00"), QStringLiteral("15/12/2026 07:35:00"));
    janela.logica().MostreQuebras({{"140", "1", "1010", "15/12/2026", "15/12/2026 07:30:00", "NUMERAÇÃO INUTILIZADA"},
                                   {"141", "1", "", "", "15/12/2026 07:30:00", ""}});
    EXPECT_EQ(janela.findChild<QLabel*>("pnQuebraSeq_lblUltimaChecagem")->text(), "15/12/2026 07:30:00");
    EXPECT_EQ(janela.findChild<QLabel*>("pnQuebraSeq_lblProximaChecagem")->text(), "15/12/2026 07:35:00");
    EXPECT_EQ(janela.findChild<QLabel*>("pnQuebraSeq_lblQuantidade")->text(), "2");
    const auto* quebras = janela.findChild<QTableWidget*>("pnQuebraSeq_bLista");
    ASSERT_EQ(quebras->rowCount(), 2);
    EXPECT_EQ(quebras->horizontalHeaderItem(4)->text(), "DATA/HORA ULT. TENTATIVA");
    EXPECT_EQ(quebras->item(0, 5)->text(), "NUMERAÇÃO INUTILIZADA");
    EXPECT_EQ(quebras->item(1, 0)->text(), "141");
}

// The internet label keeps the start of an outage; a station of SP stays "connected" for the
// spooler while the label tells the truth.
TEST_F(JanelaServidorTest, TheInternetLabelKeepsTheStartOfAnOutage) {
    ServidorMain servidor({});
    bool alcancavel = false;
    servidor.InternetAlcancavel = [&alcancavel] { return alcancavel; };
    const struct {
        const char* uf;
        bool alcancavel;
        const char* rotulo;
        const char* dica;
        bool ok;
        int proxima;
    } casos[] = {
        {"RS", false, "DESCONECTADO!", "Sem conexão desde 15/12/2026 as 07:30:00", false, 180},
        {"RS", false, "DESCONECTADO!", "Sem conexão desde 15/12/2026 as 07:30:00", false, 180},
        {"RS", true, "CONECTADO", "", true, 60},
        {"SP", false, "DESCONECTADO!", "Sem conexão desde 15/12/2026 as 07:33:00", true, 180},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rotulo);
        frmMain().UF = QString::fromLatin1(c.uf);
        alcancavel = c.alcancavel;
        EXPECT_EQ(servidor.VerifiqueConexaoInternet(), c.ok);
        EXPECT_EQ(servidor.L_ConexaoInternet, c.rotulo);
        EXPECT_EQ(servidor.L_ConexaoInternetDica.toStdString(), c.dica);
        EXPECT_EQ(estadoServidor().ConexaoInternetOK, c.ok);
        EXPECT_EQ(servidor.CorStatusServidor, c.alcancavel ? QColor(0, 128, 0) : QColor(128, 0, 0));
        EXPECT_EQ(estadoServidor().ProximaChecagemInternet, ReturnSegundosMonotonicos() + Valor::deInteiro(c.proxima));
        EXPECT_LT(estadoServidor().ProximaAtualizacaoSpoolerAlive, ReturnSegundosMonotonicos());
        relogio.avance(60000);
    }
    frmMain().UF.clear();
    servidor.L_ConexaoInternetClick();
    EXPECT_EQ(estadoServidor().ProximaChecagemInternet, ReturnSegundosMonotonicos());

    // The ping test tries its five hosts in order and stops at the first that answers.
    QStringList tentados;
    AcessoRede ping;
    ping.responde = [&tentados](const QString& host, int segundos) {
        tentados << host;
        return segundos == 5 && tentados.size() == 3;
    };
    EXPECT_TRUE(InternetDisponivelPorPing(ping));
    EXPECT_EQ(tentados.size(), 3);
    tentados.clear();
    ping.responde = [&tentados](const QString& host, int) {
        tentados << host;
        return false;
    };
    EXPECT_FALSE(InternetDisponivelPorPing(ping));
    EXPECT_EQ(tentados.size(), 5);
}

// In SAT mode the button opens the device's panel with every field of the last query; the panel's
// own button closes it, its title makes the next query due at once.
TEST_F(JanelaServidorTest, TheSATPanelOpensFromItsButtonWithEveryField) {
    frmMain().ModoDFeAtivo = true;
    frmMain().TipoDFe = 1;
    TfrmServer_Main janela;
    EstadoSAT& sat = janela.logica().spooler().sat;
    sat.Serie = QStringLiteral("900004019");
    sat.IP = QStringLiteral("192.168.0.50");
    sat.Relogio = QStringLiteral("15/12/2026 07:31:05");
    sat.RelogioDivergente = true;
    sat.Bateria = 30;
    sat.CorBateria = QStringLiteral("red");
    sat.EstadoOperacaoMsg = QStringLiteral("DESBLOQUEADO");
    sat.EstadoOperacaoDica = QStringLiteral("0");
    sat.PriCFe = QStringLiteral("35261212345678000195590009004190001201234567");
    sat.DadosCFePendente = QString::fromUtf8("Nº 120 (N)  11/12/2026");
    sat.QdeCFePendente = 6;
    DimensioneJanela(&janela, QSize(1024, 768));
    QWidget* painel = janela.painelSAT();
    EXPECT_TRUE(janela.botaoStatusSAT()->isVisible());
    EXPECT_FALSE(painel->isVisible());

    janela.botaoStatusSAT()->click();
    EXPECT_TRUE(painel->isVisible());
    EXPECT_FALSE(janela.botaoStatusSAT()->isVisible());
    {
        // The timer's passes over the same state repolish none of the panel's fields.
        SondaEstilos sonda(&janela);
        janela.sincronize();
        janela.sincronize();
        EXPECT_EQ(sonda.repetidas, QStringList());
    }
    const auto texto = [&](const char* nome) {
        const QLabel* l = painel->findChild<QLabel*>(nome);
        return l ? l->text() : QStringLiteral("(sem rótulo)");
    };
    EXPECT_EQ(texto("LDFE_Serie"), "900004019");
    EXPECT_EQ(texto("SAT_IP"), "192.168.0.50");
    EXPECT_EQ(texto("SAT_Relogio"), "15/12/2026 07:31:05");
    EXPECT_TRUE(painel->findChild<QLabel*>("SAT_Relogio")->styleSheet().contains("yellow"));
    EXPECT_EQ(painel->findChild<QProgressBar*>("SAT_StatusBateria")->value(), 30);
    EXPECT_EQ(texto("SAT_EstadoOperacao"), "DESBLOQUEADO");
    EXPECT_EQ(texto("SAT_PriCFe"), sat.PriCFe);
    EXPECT_EQ(texto("SAT_QdeCFe_Pendente"), "6");
    EXPECT_TRUE(painel->findChild<QWidget*>("SAT_pnQdeCFe_Pendente")->isVisible());
    EXPECT_EQ(ControlesForaDeLayout(&janela).join('\n'), QString());
    EXPECT_EQ(ControlesForaDaJanela(&janela).join('\n'), QString());
    EXPECT_EQ(RotulosCortados(&janela).join('\n'), QString());

    relogio.avance(1000);
    janela.logica().spooler().Label16Click();
    EXPECT_EQ(janela.logica().spooler().ProximaConsultaStatusSAT, ReturnSegundosMonotonicos());
    EXPECT_EQ(estadoServidor().ProximaAtualizacaoSpoolerAlive, ReturnSegundosMonotonicos());

    janela.logica().spooler().pnSATExit();
    EXPECT_FALSE(painel->isVisible());
    EXPECT_TRUE(janela.botaoStatusSAT()->isVisible());
    janela.logica().spooler().btnStatusSATMouseLeave();
    EXPECT_TRUE(janela.botaoStatusSAT()->styleSheet().contains("#408080"));
}

// The start of an electronic-document mode leaves the spooler's two timers running beside the
// cyclic one; outside those modes they stay off.
TEST_F(JanelaServidorTest, TheStartRunsTheSpoolerTimersInADocumentMode) {
    for (const bool dfe : {true, false}) {
        frmMain().ModoDFeAtivo = dfe;
        frmMain().TipoDFe = dfe ? 2 : 0;
        TfrmServer_Main janela;
        ServidorMain& l = janela.logica();
        // A valid certificate and no real listener; the other steps are left without a body.
        auto partida = std::make_unique<PartidaAnotada>(l);
        partida->anoteInternet = false;
        for (int p = 0; p <= int(PassoPartida::LimpeHistoricoRejeicao); ++p)
            if (p != int(PassoPartida::VerifiqueCertificadoServidor) && p != int(PassoPartida::AbraPortaTCPFilaEmissao))
                partida->sem << p;
        l.instaleServicos(std::move(partida));
        l.Minimize = [] {};
        l.StartUpTimer();
        EXPECT_TRUE(janela.timerCiclico()->isActive()) << dfe;
        EXPECT_EQ(janela.timerOnLine()->isActive(), dfe);
        EXPECT_EQ(janela.timerContingencia()->isActive(), dfe);
        for (QTimer* t : {janela.timerCiclico(), janela.timerOnLine(), janela.timerContingencia()}) t->stop();
    }
}

// The internet check asks the station's hosts in order; a station of SP is always connected.
// Without a check of its own the server's start runs this one.
TEST_F(JanelaServidorTest, TheInternetCheckAsksTheStationsHosts) {
    const QStringList anteriores = HostsInternet();
    definaHostsInternet({"portal1", "portal2", "portal3"});
    QStringList perguntados;
    AcessoRede rede;
    rede.responde = [&perguntados](const QString& host, int) {
        perguntados << host;
        return host == "portal2";
    };
    EXPECT_TRUE(VerifiqueConexaoInternetServidor(rede));
    EXPECT_EQ(perguntados, QStringList({"portal1", "portal2"}));
    AcessoRede semInternet;
    semInternet.responde = [](const QString&, int) { return false; };
    EXPECT_FALSE(VerifiqueConexaoInternetServidor(semInternet));
    frmMain().UF = QStringLiteral("SP");
    EXPECT_TRUE(VerifiqueConexaoInternetServidor(semInternet));
    frmMain().UF.clear();

    definaHostsInternet({"127.0.0.1"});
    {
        ServidorMain servidor({});
        servidor.Minimize = [] {};
        servidor.StartUpTimer();
        EXPECT_TRUE(estadoServidor().ConexaoInternetOK) << "the loopback answers the check the start runs";
    }
    definaHostsInternet({});
    {
        ServidorMain servidor({});
        servidor.Minimize = [] {};
        servidor.StartUpTimer();
        EXPECT_FALSE(estadoServidor().ConexaoInternetOK);
    }
    definaHostsInternet(anteriores);
}

TEST_F(JanelaServidorTest, ATillsWhiteLineReadsOnTheTillsGrid) {
    TfrmServer_Main janela;
    const auto* grade = janela.findChild<QTableWidget*>("ListaPDVs");
    ASSERT_NE(grade, nullptr);
    EXPECT_LT(grade->palette().color(QPalette::Base).lightness(), 64);
}

}  // namespace

namespace {

// The handheld terminals' panel: the service's labels, the last request and the terminal grid,
// whose double click releases the fuelings the row's terminal reserved.
TEST_F(JanelaServidorTest, ThePanelOfTheHandheldTerminalsShowsTheirGrid) {
    PainelPOSEstacao().definaServico(QStringLiteral("7077"), QStringLiteral("http://10.9.8.1:8088/"));
    PainelPOSEstacao().registreRequisicao(QStringLiteral("QUERY.ACTION=MAIN"), QStringLiteral("10.9.8.7"),
                                          QStringLiteral("MARIA.ANA SILVA"), QStringLiteral("MAIN"),
                                          QStringLiteral("<html>menu</html>"));
    TfrmServer_Main janela;
    janela.timerStartUp()->stop();
    janela.sincronize();
    {
        // The timer's passes over an unchanged state repolish nothing.
        SondaEstilos sonda(&janela);
        janela.sincronize();
        janela.sincronize();
        EXPECT_EQ(sonda.repetidas, QStringList());
    }
    EXPECT_TRUE(janela.findChild<QLabel*>("pnVERUZID_Status")->text().startsWith(QString::fromUtf8("ATIVO (")));
    EXPECT_EQ(janela.findChild<QLabel*>("pnVERUZID_PortaTCP")->text(), "7077");
    EXPECT_EQ(janela.findChild<QLabel*>("pnVERUZID_EnderecoApache")->text(), "http://10.9.8.1:8088/");
    EXPECT_TRUE(janela.findChild<QPlainTextEdit*>("pnVERUZID_Log")->toPlainText().contains("*** RESPOSTA ***"));
    auto* lista = janela.findChild<QTableWidget*>("POSPEMU_Lista");
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->toolTip(), "Duplo clique para desbloquear abastecimentos reservados pelo POS");
    int linha = -1;
    for (int r = 0; r < lista->rowCount(); ++r)
        if (lista->item(r, 0) && lista->item(r, 0)->text() == "10.9.8.7") linha = r;
    ASSERT_GE(linha, 0);
    EXPECT_EQ(lista->item(linha, 2)->text(), "MARIA.ANA SILVA");
    EXPECT_EQ(lista->item(linha, 3)->text(), "MAIN");
    operador.responda(mrOk);
    emit lista->cellDoubleClicked(linha, 0);
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_EQ(operador.pedidos().last().texto, "Abastecimentos bloqueados pelo POS 10.9.8.7 liberados!");
}

}  // namespace
