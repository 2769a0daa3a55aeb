#pragma once
// The one-second pass of the PDV server: a fixed list of services, each run when its next-run
// time has come and its condition holds, then moved on by its interval. Other code asks for a run
// by setting a next-run time to now (or a second ago), never by calling a service.
//
// The bodies are the server's own calls into the areas it drives. A service without one (a feature
// not in this version) is not run: when it comes due the server's log says so once, no activity is
// shown and its time stays where it was. The times that other code sets live in estadoServidor().
#include "common/valor.h"

#include <QString>

#include <array>
#include <functional>

enum class ServicoCiclico {
    RecuperacaoTimeOutSAT,   // 1
    Comandos,                // 2
    SyncDistribuidor,        // 2a, inside 2
    ChecagemPOS,             // 3
    ListaPDVs,               // 4
    EmailsClientes,          // 5
    BicosPOS,                // 6
    PrecosPOS,               // 7
    Catraca,                 // 8
    ChecagemInternet,        // 9
    Ressuprimento,           // 10
    MicroTerminais,          // 11
    SpoolerAlive,            // 12
    SyncDFe001,              // 13
    SyncDFe002,              // 14
    NotaSegura,              // 15
    ListaFlags,              // 16
    FlushStandAlone,         // 17
    PainelTCPGas,            // 18
    Monitoramento,           // 19
    Sorvath,                 // 20
    CRM,                     // 21
    ImportacaoCadastros,     // 22
    LimpezaEmails,           // 23
    EstatisticasIndices,     // the indexes' figures of the server database, once a day
};
inline constexpr int QuantidadeServicosCiclicos = int(ServicoCiclico::EstatisticasIndices) + 1;

// When a service may run at all.
enum class CondicaoServico {
    Sempre, ModoSAT, RecursosVarnel, PaginasPOS, PaginasPOSEVarnel, CatracaLigada, Ressuprimento,
    MicroTerminais, SyncDFe, NotaSegura, TCPGas, Monitoramento, Sorvath, CRM,
};
// The first due time at creation: at once, after a delay, off (0 until set), every pass.
enum class PrimeiraVez { Imediata, Adiada, Desligada, TodaPassagem };

struct LinhaAgenda {
    ServicoCiclico servico;
    const char* nome;
    CondicaoServico condicao;
    int intervalo;   // seconds after a run; 0 every pass; -1 the service itself says
    PrimeiraVez primeira;
    int atraso;      // seconds of PrimeiraVez::Adiada
};
// The schedule, in the order the pass runs the services.
const std::array<LinhaAgenda, QuantidadeServicosCiclicos>& TabelaAgenda();

// The log line of a service or start-up step that has no body in this version.
QString TextoServicoAusente(const QString& nome);

// The features of this station that the conditions read, set when the window is created.
struct CondicoesServidor {
    bool ModoSAT = false;
    bool RecursosVarnel = false;
    bool PaginasPOS = false;
    int RessuprimentoMinutos = 0;   // 0: the resupply posting is off
    bool MicroTerminais = false;
    bool SyncDFe = false;           // SyncDFe.ON
    bool NotaSegura = false;
    bool TCPGas = false;
    bool MonitoramentoAtivo = true; // no SERVER_CLOUD_MONITOR.OFF
    bool Sorvath = false;
    bool CRM = false;
};

// The service bodies, each a call into the area that does the work (servicos_servidor.h); a body
// this run does not have answers false to temCorpo and is never called. Those with a result tell
// the pass how to move their time.
class ServicosCiclicos {
public:
    virtual ~ServicosCiclicos() = default;
    virtual bool temCorpo(ServicoCiclico servico) const = 0;

    virtual void RecupereTimeOutSAT() {}
    virtual void AtendaComandos() {}
    virtual void ExecuteSyncDistribuidor() {}
    virtual void VerifiqueServicoPOS() {}
    virtual void AtualizeListaPDVs() {}
    virtual void CarregueEmailsClientes() {}
    virtual void AtualizeBicosPOS() {}
    virtual void AtualizePrecosEspeciaisBicos() {}
    virtual void VerifiqueCatraca() {}
    virtual void MicroTerminais() {}
    virtual void ProcesseSyncDFe001() {}
    virtual void ProcesseSyncDFe002() {}
    virtual void NotaSegura() {}
    virtual void ListeFlags() {}
    virtual void PainelTCPGas() {}
    virtual void EnvieMonitoramentoServidor() {}
    virtual void EnvieCRM() {}
    virtual void ImporteCadastros() {}
    virtual void LimpeEmailsAntigos() {}
    // A day's pass over the server database's indexes, on a thread of its own; the next call takes
    // its end.
    virtual void RecalculeEstatisticasIndices() {}
    // The internet check answers whether the internet answers.
    virtual bool VerifiqueConexaoInternet() { return false; }
    // False when the posting failed: it stays due.
    virtual bool EnvieRessuprimento() { return false; }
    // With the row's time already moved on.
    virtual void AtualizeSpoolerAlive() {}
    // Coupons processed; items synchronised (-1 while the sync runs on its own thread: the
    // service stays due and is asked again at the next pass).
    virtual int ProcesseFlushStandAlone() { return 0; }
    virtual int SincronizeSorvath() { return 0; }
};

class AgendaCiclica {
public:
    // The bodies are the caller's and outlive the schedule; none: every service is without one.
    explicit AgendaCiclica(CondicoesServidor condicoes, ServicosCiclicos* servicos = nullptr);
    void instaleServicos(ServicosCiclicos* servicos) { servicos_ = servicos; }

    // The first-due times, counted from now.
    void Inicie();
    // One pass. False when it did not run: a modal panel is open, or a pass is already running
    // (a service that waits lets the event loop run; passes never overlap).
    bool CiclicoTimer();
    bool emPassagem() const { return emPassagem_; }

    // A service's next-run time (the fields other code sets are those of estadoServidor()).
    Valor& proxima(ServicoCiclico servico);
    CondicoesServidor& condicoes() { return condicoes_; }

    // The pass's announcements: the activity text and the working light.
    std::function<void(const QString&)> MostreAtividade;
    std::function<void(bool trabalhando)> IndiqueTrabalho;

    static constexpr const char* TextoVerificando = "Verificando e atendendo requisições dos clientes...";
    static constexpr const char* TextoPronto = "Pronto para atendimento! Aguardando requisições dos PDVs...";

private:
    bool condicao(CondicaoServico c) const;
    // The service has a body to run (the monitoring report switched off needs none).
    bool temCorpo(ServicoCiclico servico) const;
    void aviseAusente(const LinhaAgenda& linha);
    void execute(const LinhaAgenda& linha, Valor agora);
    void anuncie(const char* texto);

    CondicoesServidor condicoes_;
    ServicosCiclicos* servicos_ = nullptr;
    std::array<Valor, QuantidadeServicosCiclicos> proximas_{};
    bool emPassagem_ = false;
    std::array<bool, QuantidadeServicosCiclicos> avisados_{};
};
