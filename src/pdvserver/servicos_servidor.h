#pragma once
// The PDV server's start-up steps and cyclic services as calls: this class holds the server's own
// bodies (the SAT's time-out, the tills' commands, the lists, the internet, the spooler's alive row,
// the flags, the back-office link's panel, the trigger's port); the run's class adds the other
// areas' (servidor_programa.h). A step or service a class does not give answers false to its
// temPasso/temCorpo: a feature not in this version, logged once where the server reaches it.
#include "pdvserver/agenda_ciclica.h"
#include "pdvserver/servidor_main.h"

class ServicosServidor : public PartidaServidor, public ServicosCiclicos {
public:
    explicit ServicosServidor(ServidorMain& servidor) : servidor_(servidor) {}

    bool temPasso(PassoPartida passo) const override;
    bool temCorpo(ServicoCiclico servico) const override;

    bool AbraPortaTCPFilaEmissao(int porta) override;

    void RecupereTimeOutSAT() override;
    void AtendaComandos() override;
    void AtualizeListaPDVs() override;
    void CarregueEmailsClientes() override;
    bool VerifiqueConexaoInternet() override;
    void AtualizeSpoolerAlive() override;
    void ListeFlags() override;
    void PainelTCPGas() override;

protected:
    ServidorMain& servidor_;
};
