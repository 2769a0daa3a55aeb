#pragma once
// What the PDV server's window does, without a screen: its state and labels, the on-screen log,
// the start of the services in their fixed order, the one-second pass, the spooler supervision,
// the flags panel, the keys and the closing. The window (frmserver_main.h) shows it and runs its
// timers; the run's steps and services call the other areas (servidor_programa.cpp), and a step or
// service without a body in this version logs once that it is not.
#include "common/rede.h"
#include "dfe/servidor/proximo_numero_dfe.h"
#include "dfe/servidor/reparo_xml_dfe.h"
#include "pdvserver/contingencia/contingencia_spooler.h"
#include "pdvserver/agenda_ciclica.h"
#include "pdvserver/comandos_servidor.h"
#include "pdvserver/painel_flags.h"
#include "pdvserver/spooler_dfe.h"
#include "server/links/vida_servidor.h"

#include <QColor>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

// The turnstile integration's settings (the food option file).
struct ConfigCatraca {
    bool ativa = false;
    int modelo = -1;
    QString caminho, prefixoComanda;
};

// The steps of the start that belong to other subsystems, in the order the start runs them. A step
// this run has no body for (temPasso false: a feature not in this version) is logged once and the
// start goes on.
enum class PassoPartida {
    VerifiqueCertificadoServidor, VerifiqueEnvioEmail, LeiaConfigCatraca, LimpeAtividadeNFCe, IniciarThreadEmail,
    CarregueComandasDisponiveis, InicieServicoPOS, IniciarThreadDFe, AbraPortaTCPFilaEmissao,
    ListeNotasSegurasPendentes, ExecuteRevisaoCFOP, LimpeHistoricoRejeicao,
};

class PartidaServidor {
public:
    virtual ~PartidaServidor() = default;
    virtual bool temPasso(PassoPartida passo) const = 0;

    virtual bool VerifiqueCertificadoServidor() { return true; }  // false: expired (NFC-e mode)
    virtual QString VerifiqueEnvioEmail() { return {}; }          // the sender's address; empty: inactive
    virtual ConfigCatraca LeiaConfigCatraca() { return {}; }
    virtual void LimpeAtividadeNFCe() {}                          // rows older than 30 days
    virtual void IniciarThreadEmail() {}
    virtual void CarregueComandasDisponiveis() {}                 // with the microterminals' settings only
    virtual void InicieServicoPOS() {}                            // port 7077, then the reservations freed
    virtual void IniciarThreadDFe() {}                            // the number-gap thread
    virtual bool AbraPortaTCPFilaEmissao(int) { return false; }
    virtual void ListeNotasSegurasPendentes() {}
    virtual void ExecuteRevisaoCFOP() {}
    virtual void LimpeHistoricoRejeicao() {}
};

class GatilhoFilaEmissao;
class ServicosServidor;

class ServidorMain {
public:
    // Its start-up steps and services are the server's own bodies (servicos_servidor.h) until the
    // run puts the other areas' in (instaleServicos).
    explicit ServidorMain(CondicoesServidor condicoes);
    ~ServidorMain();
    ServidorMain(const ServidorMain&) = delete;
    ServidorMain& operator=(const ServidorMain&) = delete;

    void FormCreate();
    void FormShow();
    // Once, a second after showing: the services in their order, the pass last.
    void StartUpTimer();
    // One tick of the one-second pass.
    bool CiclicoTimer() { return agenda_.CiclicoTimer(); }

    void GraveLog(const QString& texto);
    // The "|||||" mark of the status panel: the SAT diagnostic dump replaces the log's lines.
    void Label41Click();
    void MostreAtividade(const QString& texto);
    // The number-gap panel: the times of the last and the next check, then the breaks open or
    // resolved today (number, series, status, recovery day, last attempt, message) with their count.
    void MostreChecagemQuebras(const QString& ultima, const QString& proxima);
    void MostreQuebras(const QVector<QStringList>& linhas);
    // The "x" label: a login allowed option 99 ends the program; true when it ends.
    bool btnCloseClick();
    // Keys: true when swallowed. Esc (key press) hides a panel or minimises.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores, bool listaOnLineComFoco);
    void FormKeyPress(QChar tecla);
    // Clickable labels: the service runs at the next pass.
    void Label60Click();
    // The internet label: the check runs at the next pass.
    void L_ConexaoInternetClick();
    // One internet check with its label; answers the server's ConexaoInternetOK (always true in SP,
    // where the spooler never enters contingency by itself, though the label tells the truth).
    bool VerifiqueConexaoInternet();
    // Whether the internet answers: the ping test with the marker LOADBALLANCE.ON in the data
    // folder, else the station's hosts.
    std::function<bool()> InternetAlcancavel;
    void pn_SC001_lb_nomeClick();
    void pn_SC002_lb_nomeClick();

    // The back-office link panel, read from the link (nullptr: not started).
    void AtualizePainelTCPGas(const class TTCPGasServer_Main* link);

    // Customer e-mail list (CLIENTES.PEMU of the share folder), reloaded when its digest changes.
    void CarregueEmailsClientes();
    QString ReturnEmailCliente(int codigo) const;

    AgendaCiclica& agenda() { return agenda_; }
    SupervisaoSpooler& spooler() { return spooler_; }
    PainelFlags& flags() { return flags_; }
    GradePDVs& gradePDVs() { return gradePDVs_; }
    ServicosServidor& servicos() { return *servicos_; }
    void instaleServicos(std::unique_ptr<ServicosServidor> servicos);
    // The window's listener of the emission queue's trigger (nullptr: no window).
    GatilhoFilaEmissao* gatilho() const { return gatilho_; }
    void definaGatilho(GatilhoFilaEmissao* gatilho) { gatilho_ = gatilho; }

    // The log memo, oldest line first.
    const QStringList& log() const { return log_; }
    static constexpr int MaximoLinhasLog = 1000, LinhasLogAposCorte = 900;

    // State and labels.
    bool MonitoramentoAtivo = true, EnvioEmailAtivo = false, StartUpAtivo = false, CiclicoAtivo = false,
         Trabalhando = false;
    QString PastaEmail, MD5ListaEmails;
    QString Titulo, NomeEmpresa, L_UpTime, L_MachineName, L_ConexaoBD, Atividade;
    QString SincroniaUltima, SincroniaProxima, SincroniaNSU;
    QString QuebraUltimaChecagem, QuebraProximaChecagem, QuebraQuantidade = QStringLiteral("0");
    QVector<QStringList> Quebras;
    QString SituacaoEnvioEmail = QStringLiteral("Recurso INATIVO.");
    // The stand-alone flush's panel: red while a pass runs, the coupons written since the start,
    // the time of the last pass.
    bool StandAloneEmCurso = false;
    int StandAloneProcessados = 0;
    QString StandAloneDataHora;
    QString CatracaStatus = QStringLiteral("Recurso: INATIVO"), CatracaModelo = QStringLiteral("Modelo : indisponível"),
            CatracaCaminho;
    QString TCPGasStatus = QStringLiteral("Serviço INATIVO !"), TCPGasPorta = QStringLiteral("(N/D)"),
            TCPGasEndereco = QStringLiteral("(N/D)");
    QColor CorTCPGasStatus = QColor(128, 0, 0);
    // The link's last action and connection check; the current request, line by line.
    QStringList TCPGasConexao, TCPGasRequisicao;
    QString L_ConexaoInternet, L_ConexaoInternetDica;
    QColor CorConexaoInternet = Qt::white;
    QColor CorStatusServidor;  // pnStatusServidor: green with internet, maroon without
    QString RotuloPorta;
    QColor CorRotuloPorta;
    int Barra = 0;
    bool MostrarPainelDFe = true;

    // The window's side: minimise, end the program, ask the closing login, switch the pass's
    // timer on, refresh what it shows.
    std::function<void()> Minimize, Termine, AtiveCiclico, Mudou;
    std::function<int()> PecaLoginFechar;
    // The manual switch between on-line and contingency emission, in the NFC-e mode only (the
    // button and the notice's "x" are not shown elsewhere): the panel, the button's caption, the
    // return to on-line from the notice's "x".
    bool ContingenciaManualDisponivel() const;
    PainelContingenciaManual& contingencia() { return contingencia_; }
    QString LegendaContingenciaManual() const { return contingencia_.LegendaBotao; }
    void pnOperandoEmContingencia_btnCloseClick();
    // The document panel's series label (its text) and the tools its double-clicks open: the
    // next-number change on the series, the XML repairs on the caption-less mark beside it.
    QString SerieDFe;
    // The upload jobs' panel (time, pending rows, launcher version) and the documents not yet
    // sent to the secure-invoice service: number, series, status, model, time, error (at most 49).
    QString SyncDFe001DataHora, SyncDFe001Qde, SyncDFe002DataHora, SyncDFe002Qde, SyncDFeVersaoJAR;
    QList<QStringList> NotasSeguras;
    int QdeNotasSeguras = 0;
    AlteracaoProximoNumero& proximoNumero() { return proximoNumero_; }
    ReparoXMLDFe& reparoXML() { return reparoXML_; }

private:
    void avise();
    void passoPartida(PassoPartida passo, void (PartidaServidor::*corpo)(), const char* nome);

    AgendaCiclica agenda_;
    SupervisaoSpooler spooler_;
    PainelFlags flags_;
    GradePDVs gradePDVs_;
    std::unique_ptr<ServicosServidor> servicos_;
    GatilhoFilaEmissao* gatilho_ = nullptr;
    PainelContingenciaManual contingencia_{spooler_};
    AlteracaoProximoNumero proximoNumero_;
    ReparoXMLDFe reparoXML_;
    VidaServidorPDV vida_;
    QStringList log_;
    mutable QMutex travaEmails_;
    QStringList codigosEmail_, enderecosEmail_;
};

// The server of this run, from its creation to its end (nullptr outside the server mode): the
// program's check of its hooks reads it.
ServidorMain* servidorMainAtivo();

QString TituloServidor(const QString& versao);

// The server's internet check: one of the station's internet hosts answers. A station of SP
// always counts as connected, so its spooler never enters contingency by itself.
bool VerifiqueConexaoInternetServidor(const AcessoRede& acesso = {});
// The server's way to ask a host: a TCP connection to its web port within the seconds.
bool HostRespondeInternet(const QString& host, int segundos);
AcessoRede AcessoRedeServidor();
// The ping test: five public web hosts pinged in order, 5 s each; true at the first answer.
bool InternetDisponivelPorPing(const AcessoRede& acesso = {});
