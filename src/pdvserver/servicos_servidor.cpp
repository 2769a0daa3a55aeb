#include "pdvserver/servicos_servidor.h"

#include "pdvserver/comandos_servidor.h"
#include "pdvserver/gatilho_fila.h"
#include "server/links/tcpgas/link_retaguarda.h"

bool ServicosServidor::temPasso(PassoPartida passo) const {
    return passo == PassoPartida::AbraPortaTCPFilaEmissao && servidor_.gatilho() != nullptr;
}

bool ServicosServidor::temCorpo(ServicoCiclico servico) const {
    using S = ServicoCiclico;
    switch (servico) {
    case S::RecuperacaoTimeOutSAT:
    case S::Comandos:
    case S::ListaPDVs:
    case S::EmailsClientes:
    case S::ChecagemInternet:
    case S::SpoolerAlive:
    case S::ListaFlags:
    case S::PainelTCPGas: return true;
    default: return false;
    }
}

bool ServicosServidor::AbraPortaTCPFilaEmissao(int porta) {
    GatilhoFilaEmissao* gatilho = servidor_.gatilho();
    return gatilho != nullptr && gatilho->AbraPortaTCPFilaEmissao(porta);
}

void ServicosServidor::RecupereTimeOutSAT() { servidor_.spooler().RecupereTimeOutSAT(); }

void ServicosServidor::AtendaComandos() { ::AtendaComandos(); }

void ServicosServidor::AtualizeListaPDVs() {
    ::AtualizeListaPDVs(servidor_.gradePDVs());
    if (servidor_.Mudou) servidor_.Mudou();
}

void ServicosServidor::CarregueEmailsClientes() { servidor_.CarregueEmailsClientes(); }

bool ServicosServidor::VerifiqueConexaoInternet() { return servidor_.VerifiqueConexaoInternet(); }

void ServicosServidor::AtualizeSpoolerAlive() { servidor_.spooler().AtualizeSpoolerAlive(); }

void ServicosServidor::ListeFlags() {
    servidor_.flags().ListeFlags();
    if (servidor_.Mudou) servidor_.Mudou();
}

void ServicosServidor::PainelTCPGas() { servidor_.AtualizePainelTCPGas(linkRetaguarda()); }
