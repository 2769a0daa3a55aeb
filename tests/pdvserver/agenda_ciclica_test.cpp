// The server's one-second pass on a fixed clock: each service first runs when its table says and
// then after its interval, only while its condition holds; a time set to a second ago runs the
// service at the next pass; an open modal panel skips the pass; a pass never runs inside another.
#include "common/calendario.h"
#include "common/relogio.h"
#include "pdvserver/agenda_ciclica.h"
#include "server/estado_servidor.h"

#include <QHash>
#include <QSet>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Every service noting the second it ran at through the fixture's hooks; those in "sem" have no
// body, as for a feature not in this version.
class ServicosAnotados final : public ServicosCiclicos {
public:
    bool temCorpo(ServicoCiclico servico) const override { return !sem.contains(int(servico)); }
    void RecupereTimeOutSAT() override { anote("sat"); }
    void AtendaComandos() override { anote("comandos"); }
    void ExecuteSyncDistribuidor() override { anote("sync"); }
    void VerifiqueServicoPOS() override { anote("pos"); }
    void AtualizeListaPDVs() override {
        if (listaPDVs) listaPDVs();
        else anote("pdvs");
    }
    void CarregueEmailsClientes() override { anote("emails"); }
    void AtualizeBicosPOS() override { anote("bicos"); }
    void AtualizePrecosEspeciaisBicos() override { anote("precos"); }
    void VerifiqueCatraca() override { anote("catraca"); }
    bool VerifiqueConexaoInternet() override { return internet(); }
    bool EnvieRessuprimento() override { return ressuprimento(); }
    void MicroTerminais() override { anote("microterminais"); }
    void AtualizeSpoolerAlive() override { anote("alive"); }
    void ProcesseSyncDFe001() override { anote("sync001"); }
    void ProcesseSyncDFe002() override { anote("sync002"); }
    void NotaSegura() override { anote("notasegura"); }
    void ListeFlags() override { anote("flags"); }
    int ProcesseFlushStandAlone() override { return flush(); }
    void PainelTCPGas() override { anote("tcpgas"); }
    void EnvieMonitoramentoServidor() override { anote("monitoramento"); }
    int SincronizeSorvath() override { return sorvath(); }
    void EnvieCRM() override { anote("crm"); }
    void ImporteCadastros() override { anote("cadastros"); }
    void LimpeEmailsAntigos() override { anote("limpeza"); }
    void RecalculeEstatisticasIndices() override { anote("estatisticas"); }

    std::function<void(const QString&)> anote;
    std::function<bool()> internet, ressuprimento;
    std::function<int()> flush, sorvath;
    std::function<void()> listaPDVs;
    QSet<int> sem;
};

const QDateTime InicioAgenda(QDate(2026, 12, 15), QTime(8, 0, 0));

class AgendaCiclicaTest : public ::testing::Test {
protected:
    void SetUp() override {
        instaleRelogio(&relogio);
        estadoServidor() = EstadoServidor();
    }
    void TearDown() override {
        instaleRelogio(nullptr);
        estadoServidor() = EstadoServidor();
    }
    // Every service on, each body noting the second it ran at.
    void todos(ServicosAnotados& s) {
        s.anote = [this](const QString& nome) { execucoes[nome] << segundo; };
        s.internet = [this] {
            execucoes["internet"] << segundo;
            // A station of SP without network: told on-line, checked again in 180 s.
            if (semRedeSP) estadoServidor().ProximaChecagemInternet = ReturnSegundosMonotonicos() + Valor::deInteiro(180);
            return internet || semRedeSP;
        };
        s.ressuprimento = [this] { execucoes["ressuprimento"] << segundo; return ressuprimentoOk; };
        s.flush = [this] {
            execucoes["flush"] << segundo;
            return flushes.empty() ? 0 : flushes.takeFirst();
        };
        s.sorvath = [this] { execucoes["sorvath"] << segundo; return sorvath; };
    }
    static CondicoesServidor ligadas() {
        CondicoesServidor c;
        c.ModoSAT = c.RecursosVarnel = c.PaginasPOS = c.MicroTerminais = c.SyncDFe = c.NotaSegura = c.TCPGas = true;
        c.RessuprimentoMinutos = 5;
        c.MonitoramentoAtivo = c.Sorvath = c.CRM = true;
        return c;
    }
    // The second s after the start: both the wall clock and the monotonic counter move with it.
    void vaPara(int s) {
        relogio.avance(qint64(s - segundo) * 1000);
        segundo = s;
    }
    // One pass a second from the first to the last second.
    void passe(AgendaCiclica& agenda, int de, int ate) {
        for (int s = de; s <= ate; ++s) {
            vaPara(s);
            agenda.CiclicoTimer();
        }
    }

    RelogioFixo relogio{InicioAgenda};
    int segundo = 0;
    bool internet = true, ressuprimentoOk = true, semRedeSP = false;
    int sorvath = 0;
    QList<int> flushes;
    QHash<QString, QList<int>> execucoes;
    ServicosAnotados servicos;
};

struct CasoAgenda {
    const char* servico;
    QList<int> primeiras;  // the first runs, in seconds after the window was created
};

// The schedule of the table, all features on, the internet answering, nothing to flush.
TEST_F(AgendaCiclicaTest, EachServiceRunsFirstAndAgainAsItsTableSays) {
    const CasoAgenda casos[] = {
        {"sat", {0, 20, 40}},          {"comandos", {0, 5, 10}},      {"sync", {30, 330, 630}},
        {"pos", {60, 120}},            {"pdvs", {0, 10, 20}},         {"emails", {0, 300, 600}},
        {"bicos", {0, 600, 1200}},     {"precos", {0, 1200}},         {"catraca", {}},
        {"internet", {0, 60, 120}},    {"ressuprimento", {300, 600}}, {"microterminais", {0, 1, 2}},
        {"alive", {0, 10, 20}},        {"sync001", {180, 360}},       {"sync002", {90, 690, 1290}},
        {"notasegura", {180, 780}},    {"flags", {2, 22, 42}},        {"flush", {0, 600, 1200}},
        {"tcpgas", {0, 1, 2}},         {"monitoramento", {60, 420}},  {"sorvath", {180}},
        {"crm", {180, 1380}},          {"cadastros", {60, 120, 180}}, {"limpeza", {0, 1, 2}},
        {"estatisticas", {300, 900}},
    };
    ASSERT_EQ(std::size(casos), size_t(QuantidadeServicosCiclicos));
    todos(servicos);
    AgendaCiclica agenda(ligadas(), &servicos);
    agenda.Inicie();
    passe(agenda, 0, 1400);
    for (const CasoAgenda& c : casos) {
        const QList<int> feitas = execucoes.value(c.servico);
        const QList<int> primeiras = feitas.mid(0, c.primeiras.size());
        EXPECT_EQ(primeiras, c.primeiras) << c.servico;
        if (c.primeiras.size() < 2) EXPECT_EQ(feitas.size(), c.primeiras.size()) << c.servico;
    }
}

// Features off: only the services that always run; the others keep their times untouched.
TEST_F(AgendaCiclicaTest, ServicesOfFeaturesOffNeverRun) {
    CondicoesServidor nenhuma;
    nenhuma.MonitoramentoAtivo = false;
    todos(servicos);
    AgendaCiclica agenda(nenhuma, &servicos);
    agenda.Inicie();
    const Valor sync001 = agenda.proxima(ServicoCiclico::SyncDFe001);
    passe(agenda, 0, 400);
    QStringList rodaram = execucoes.keys();
    rodaram.sort();
    EXPECT_EQ(rodaram, QStringList({"alive", "cadastros", "comandos", "emails", "estatisticas", "flags", "flush",
                                    "internet", "limpeza", "pdvs"}));
    EXPECT_EQ(agenda.proxima(ServicoCiclico::SyncDFe001), sync001);
    // The report's time moves although it is not sent.
    EXPECT_GT(agenda.proxima(ServicoCiclico::Monitoramento), ReturnSegundosMonotonicos());
}

// A station of SP without network is told on-line, yet its check comes again in 180 s.
TEST_F(AgendaCiclicaTest, AStationOfSPWithoutNetworkIsCheckedAgainIn180Seconds) {
    semRedeSP = true;
    todos(servicos);
    AgendaCiclica agenda(ligadas(), &servicos);
    agenda.Inicie();
    passe(agenda, 0, 302);
    EXPECT_EQ(execucoes["internet"], QList<int>({0, 180}));
}

// Intervals that the services' results decide.
TEST_F(AgendaCiclicaTest, ResultsMoveTheirOwnIntervals) {
    internet = false;
    sorvath = 101;
    ressuprimentoOk = false;
    flushes = {3, 2};
    todos(servicos);
    AgendaCiclica agenda(ligadas(), &servicos);
    agenda.Inicie();
    passe(agenda, 0, 302);
    EXPECT_EQ(execucoes["internet"], QList<int>({0, 180})) << "no internet: again in 180 s";
    EXPECT_EQ(execucoes["flush"], QList<int>({0, 1, 2})) << "a flush that found coupons runs at the next pass";
    EXPECT_EQ(execucoes["ressuprimento"], QList<int>({300, 301, 302})) << "a failed posting stays due";
    sorvath = 100;
    passe(agenda, 303, 2600);
    EXPECT_EQ(execucoes["sorvath"], QList<int>({180, 780, 2580})) << "101 items: 600 s; 100: 1800 s";
    EXPECT_EQ(execucoes["flush"].mid(3, 1), QList<int>({602}));
}

// The Sorvath sync runs on its own thread: while it goes the pass finds it still due and asks
// again a second later, every other service running meanwhile; the count, once in, moves its time.
TEST_F(AgendaCiclicaTest, TheSorvathSyncStaysDueWhileItsThreadRuns) {
    sorvath = -1;
    todos(servicos);
    AgendaCiclica agenda(ligadas(), &servicos);
    agenda.Inicie();
    passe(agenda, 0, 185);
    EXPECT_EQ(execucoes["sorvath"], QList<int>({180, 181, 182, 183, 184, 185}));
    EXPECT_EQ(execucoes["comandos"].mid(36, 2), QList<int>({180, 185})) << "the commands are served meanwhile";
    sorvath = 101;
    passe(agenda, 186, 800);
    EXPECT_EQ(execucoes["sorvath"].mid(6), QList<int>({186, 786}));
}

// A time set to a second ago (a command, a label) runs the service at the next pass; the
// turnstile runs only once its time is set, then every 3 seconds.
TEST_F(AgendaCiclicaTest, ATimeSetToASecondAgoRunsAtTheNextPass) {
    todos(servicos);
    AgendaCiclica agenda(ligadas(), &servicos);
    agenda.Inicie();
    passe(agenda, 0, 5);
    ASSERT_EQ(execucoes["flags"], QList<int>({2}));
    ASSERT_EQ(execucoes["pdvs"], QList<int>({0}));
    estadoServidor().ProximaListaFlags = ReturnSegundosMonotonicos() - Valor::deInteiro(1);
    estadoServidor().ProximaCatraca = ReturnSegundosMonotonicos();
    passe(agenda, 6, 9);
    EXPECT_EQ(execucoes["flags"], QList<int>({2, 6}));
    EXPECT_EQ(execucoes["catraca"], QList<int>({6, 9}));
    EXPECT_EQ(execucoes["pdvs"], QList<int>({0})) << "the others keep their times";
}

// While a modal panel is open no service runs and no time moves; the pass after it runs them.
TEST_F(AgendaCiclicaTest, AnOpenModalPanelSkipsThePass) {
    todos(servicos);
    AgendaCiclica agenda(ligadas(), &servicos);
    agenda.Inicie();
    estadoServidor().PainelModalAberto = true;
    vaPara(0);
    EXPECT_FALSE(agenda.CiclicoTimer());
    EXPECT_TRUE(execucoes.isEmpty());
    estadoServidor().PainelModalAberto = false;
    vaPara(1);
    EXPECT_TRUE(agenda.CiclicoTimer());
    EXPECT_EQ(execucoes["comandos"], QList<int>({1}));
}

// The computer's clock set back an hour and minutes, a few minutes, or forward two hours in the
// middle of the run (NTP, a corrected zone, an operator): every service keeps the times of a run
// whose clock was never touched, none stopping for the length of the step nor running early.
TEST_F(AgendaCiclicaTest, AClockSetBackOrForwardNeitherStopsNorHastensAnyService) {
    const auto rode = [this](int passo) {
        execucoes.clear();
        estadoServidor() = EstadoServidor();
        ServicosAnotados servicos;
        todos(servicos);
        AgendaCiclica agenda(ligadas(), &servicos);
        agenda.Inicie();
        passe(agenda, segundo, segundo + 99);
        relogio.ajuste(relogio.agora().addSecs(passo));
        passe(agenda, segundo + 1, segundo + 1300);
        QHash<QString, QList<int>> relativas;
        for (auto i = execucoes.cbegin(); i != execucoes.cend(); ++i)
            for (const int s : i.value()) relativas[i.key()] << s - (segundo - 1399);
        return relativas;
    };
    const QHash<QString, QList<int>> semPasso = rode(0);
    ASSERT_EQ(semPasso.value("comandos").size(), 280);
    for (const int passo : {-3900, -120, 7200}) {
        SCOPED_TRACE(passo);
        const QHash<QString, QList<int>> comPasso = rode(passo);
        for (auto i = semPasso.cbegin(); i != semPasso.cend(); ++i)
            EXPECT_EQ(comPasso.value(i.key()), i.value()) << i.key().toStdString();
    }
}

// A service that waits lets the event loop run; a tick meanwhile does not start a second pass.
TEST_F(AgendaCiclicaTest, APassNeverRunsInsideAnother) {
    todos(servicos);
    AgendaCiclica* agendaPtr = nullptr;
    bool interna = true;
    servicos.listaPDVs = [&] {
        execucoes["pdvs"] << segundo;
        interna = agendaPtr->CiclicoTimer();
    };
    AgendaCiclica agenda(ligadas(), &servicos);
    agendaPtr = &agenda;
    agenda.Inicie();
    QStringList atividades;
    agenda.MostreAtividade = [&](const QString& t) { atividades << t; };
    vaPara(0);
    EXPECT_TRUE(agenda.CiclicoTimer());
    EXPECT_FALSE(interna);
    EXPECT_EQ(execucoes["comandos"], QList<int>({0}));
    EXPECT_FALSE(agenda.emPassagem());
    EXPECT_EQ(atividades.first(), AgendaCiclica::TextoVerificando);
    EXPECT_EQ(atividades.last(), AgendaCiclica::TextoPronto);
}

struct CasoAusente {
    ServicoCiclico servico;
    const char* nota;     // its name among the notes of todos()
    const char* anuncio;  // the activity text it shows when it works (empty: none)
};

// A service without a body, once due: one line in the server's log saying it is not in this
// version, no activity text as if it worked, and its time kept (it stays due); the other
// services go on.
TEST_F(AgendaCiclicaTest, AServiceWithoutBodyLogsOnceAndKeepsItsTime) {
    using S = ServicoCiclico;
    const CasoAusente casos[] = {
        {S::RecuperacaoTimeOutSAT, "sat", ""},
        {S::Comandos, "comandos", ""},
        {S::SyncDistribuidor, "sync", "Verificando execução do SYNC/INTEGRAÇÃO..."},
        {S::ChecagemPOS, "pos", "Verificando disponibilidade do servidor dos POSs (TCP)"},
        {S::ListaPDVs, "pdvs", "Atualizando tabela de PDVs conectados..."},
        {S::EmailsClientes, "emails", "Verificando atualizações da lista de email dos clientes..."},
        {S::BicosPOS, "bicos", ""},
        {S::PrecosPOS, "precos", ""},
        {S::Catraca, "catraca", ""},
        {S::ChecagemInternet, "internet", ""},
        {S::Ressuprimento, "ressuprimento", ""},
        {S::MicroTerminais, "microterminais", ""},
        {S::SpoolerAlive, "alive", ""},
        {S::SyncDFe001, "sync001", ""},
        {S::SyncDFe002, "sync002", ""},
        {S::NotaSegura, "notasegura", ""},
        {S::ListaFlags, "flags", ""},
        {S::FlushStandAlone, "flush", ""},
        {S::PainelTCPGas, "tcpgas", ""},
        {S::Monitoramento, "monitoramento", ""},
        {S::Sorvath, "sorvath", ""},
        {S::CRM, "crm", ""},
        {S::ImportacaoCadastros, "cadastros", "Verificando se existem dados cadastrais a serem atualizados..."},
        {S::LimpezaEmails, "limpeza", ""},
        {S::EstatisticasIndices, "estatisticas", ""},
    };
    ASSERT_EQ(std::size(casos), size_t(QuantidadeServicosCiclicos));
    for (const CasoAusente& c : casos) {
        SCOPED_TRACE(c.nota);
        execucoes.clear();
        estadoServidor() = EstadoServidor();
        QStringList log, atividades;
        estadoServidor().GraveLog = [&log](const QString& linha) { log << linha; };
        ServicosAnotados servicos;
        todos(servicos);
        // The body of one service taken out, as for a feature not in this version.
        servicos.sem = {int(c.servico)};
        vaPara(0);
        AgendaCiclica agenda(ligadas(), &servicos);
        agenda.MostreAtividade = [&atividades](const QString& t) { atividades << t; };
        agenda.Inicie();
        estadoServidor().ProximaCatraca = ReturnSegundosMonotonicos();
        // The check of the internet makes the alive row due; the alive row's own time is kept
        // only while nothing else moves it.
        const Valor antes = agenda.proxima(c.servico);
        passe(agenda, 0, 700);
        const QString linha = TextoServicoAusente(QString::fromUtf8(TabelaAgenda()[size_t(c.servico)].nome));
        EXPECT_EQ(log.count(linha), 1) << log.join('\n').toStdString();
        EXPECT_FALSE(execucoes.contains(c.nota));
        if (c.servico != S::SpoolerAlive) EXPECT_EQ(agenda.proxima(c.servico), antes);
        if (*c.anuncio) EXPECT_FALSE(atividades.contains(QString::fromUtf8(c.anuncio)));
        // The others still ran.
        if (c.servico != S::ListaFlags) EXPECT_FALSE(execucoes["flags"].isEmpty());
        else EXPECT_FALSE(execucoes["pdvs"].isEmpty());
    }
}

}  // namespace
