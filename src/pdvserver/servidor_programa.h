#pragma once
// The SQL server mode (/SQLSERVER): the server's window over the shrunk main form for the rest of
// the run, with the services of the areas it drives.
#include "coupon/bd2reg_cupom.h"
#include "pdvserver/email/thr_envio_email.h"
#include "food/microterminais/servico_microterminais.h"
#include "pdvserver/servicos_servidor.h"
#include "partners/sorvath/sincronismo_sorvath.h"

#include <QDate>
#include <QObject>

#include <memory>

#include <functional>
#include <optional>

class QWidget;

class SpoolerFilaDFe;
class Thr_DFe;

// The features of this station that switch the server's services on (its option and marker files).
CondicoesServidor CondicoesServidorEstacao();

// The run's own objects that some services drive; outside a run (nullptr) those services have no body.
struct RecursosServidor {
    SpoolerFilaDFe* fila = nullptr;
    Thr_DFe* quebras = nullptr;
};

// The server's start-up steps and cyclic services: its own, and the calls into the documents,
// customers, food, coupon, registry and pumps.
class ServicosServidorPDV : public ServicosServidor {
public:
    explicit ServicosServidorPDV(ServidorMain& servidor, RecursosServidor recursos = {})
        : ServicosServidor(servidor), recursos_(recursos) {}
    ~ServicosServidorPDV() override;

    bool temPasso(PassoPartida passo) const override;
    bool temCorpo(ServicoCiclico servico) const override;

    bool VerifiqueCertificadoServidor() override;
    ConfigCatraca LeiaConfigCatraca() override;
    void LimpeAtividadeNFCe() override;
    void InicieServicoPOS() override;
    void CarregueComandasDisponiveis() override;
    void IniciarThreadDFe() override;
    void ListeNotasSegurasPendentes() override;
    void ExecuteRevisaoCFOP() override;
    void LimpeHistoricoRejeicao() override;

    QString VerifiqueEnvioEmail() override;
    void IniciarThreadEmail() override;
    void LimpeEmailsAntigos() override;
    void RecalculeEstatisticasIndices() override;

    void VerifiqueCatraca() override;
    void VerifiqueServicoPOS() override;
    void MicroTerminais() override;
    void AtualizeBicosPOS() override;
    void AtualizePrecosEspeciaisBicos() override;
    void ImporteCadastros() override;
    int ProcesseFlushStandAlone() override;
    void ProcesseSyncDFe001() override;
    void ProcesseSyncDFe002() override;
    void NotaSegura() override;
    void EnvieMonitoramentoServidor() override;
    bool EnvieRessuprimento() override;
    void EnvieCRM() override;
    int SincronizeSorvath() override;

private:
    // The upload records' and secure invoices' panel, from the spooler's synchronism.
    void mostreSincronismo();

    RecursosServidor recursos_;
    SincronismoSorvathParalelo sorvath_;
    EstadoFlushServidor flush_;
    OpcoesEmail opcoesEmail_;
    QDate limpezaEmails_;
    // The window's thread receives the e-mail thread's lines through it; freed first, it drops
    // what is still queued.
    std::unique_ptr<QObject> contextoEmail_;
    std::unique_ptr<Thr_Envio_Email> threadEmail_;
    // The order-pad microterminals' threads, made at the first cycle that asks for them.
    std::unique_ptr<ServicoMicroterminais> microterminais_;
};

// The server's services put in (with the run's objects, when given), and the spooler's and SAT's
// parts the server mode uses.
void InstaleServicosServidor(ServidorMain& logica, RecursosServidor recursos = {});

// Builds the server with its start-up steps and cyclic services, then runs the program's check of
// the hooks (a value from it ends the run there with that status: the check-only run); else shows
// the server's window until it is closed with a login or the program is asked to stop, and returns
// the program's exit status.
int ExecuteServidorSQL(QWidget& principal, const std::function<std::optional<int>()>& verifiqueCosturas);
