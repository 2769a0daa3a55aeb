#include "pdvserver/agenda_ciclica.h"

#include "common/calendario.h"
#include "server/estado_servidor.h"

namespace {

using S = ServicoCiclico;
using C = CondicaoServico;
using P = PrimeiraVez;

const std::array<LinhaAgenda, QuantidadeServicosCiclicos> g_tabelaAgenda{{
    {S::RecuperacaoTimeOutSAT, "recuperação de timeout do SAT", C::ModoSAT, 20, P::Imediata, 0},
    {S::Comandos, "comandos dos PDVs", C::Sempre, 5, P::Imediata, 0},
    {S::SyncDistribuidor, "SYNC/INTEGRAÇÃO do distribuidor", C::RecursosVarnel, 300, P::Adiada, 30},
    {S::ChecagemPOS, "servidor dos POSs", C::PaginasPOS, 60, P::Adiada, 60},
    {S::ListaPDVs, "tabela de PDVs", C::Sempre, 10, P::Imediata, 0},
    {S::EmailsClientes, "lista de email dos clientes", C::Sempre, 300, P::Imediata, 0},
    {S::BicosPOS, "bicos dos POSs", C::PaginasPOSEVarnel, 600, P::Imediata, 0},
    {S::PrecosPOS, "preços especiais dos POSs", C::PaginasPOS, 1200, P::Imediata, 0},
    {S::Catraca, "catraca", C::CatracaLigada, 3, P::Desligada, 0},
    {S::ChecagemInternet, "conexão com a internet", C::Sempre, -1, P::Imediata, 0},
    {S::Ressuprimento, "ressuprimento de combustíveis", C::Ressuprimento, -1, P::Adiada, 0},
    {S::MicroTerminais, "microterminais", C::MicroTerminais, 0, P::TodaPassagem, 0},
    {S::SpoolerAlive, "spooler alive", C::Sempre, 10, P::Imediata, 0},
    {S::SyncDFe001, "sincronismo 001", C::SyncDFe, 180, P::Adiada, 180},
    {S::SyncDFe002, "sincronismo 002", C::SyncDFe, 600, P::Adiada, 90},
    {S::NotaSegura, "nota segura", C::NotaSegura, 600, P::Adiada, 180},
    {S::ListaFlags, "flags ativos", C::Sempre, 20, P::Adiada, 2},
    {S::FlushStandAlone, "flush stand-alone", C::Sempre, -1, P::Imediata, 0},
    {S::PainelTCPGas, "TCP GAS", C::TCPGas, 0, P::TodaPassagem, 0},
    {S::Monitoramento, "monitoramento", C::Monitoramento, 360, P::Adiada, 60},
    {S::Sorvath, "Sorvath", C::Sorvath, -1, P::Adiada, 180},
    {S::CRM, "CRM fidelidade", C::CRM, 1200, P::Adiada, 180},
    {S::ImportacaoCadastros, "dados cadastrais", C::Sempre, 60, P::Adiada, 60},
    {S::LimpezaEmails, "emails antigos", C::Sempre, 0, P::TodaPassagem, 0},
    {S::EstatisticasIndices, "estatísticas dos índices", C::Sempre, 600, P::Adiada, 300},
}};

Valor segundosAgenda(int64_t s) { return Valor::deInteiro(s); }

}  // namespace

const std::array<LinhaAgenda, QuantidadeServicosCiclicos>& TabelaAgenda() { return g_tabelaAgenda; }

QString TextoServicoAusente(const QString& nome) {
    return QStringLiteral("Serviço \"") + nome + QStringLiteral("\": não está nesta versão do PDV; nada foi executado.");
}

AgendaCiclica::AgendaCiclica(CondicoesServidor condicoes, ServicosCiclicos* servicos)
    : condicoes_(std::move(condicoes)), servicos_(servicos) {}

Valor& AgendaCiclica::proxima(ServicoCiclico servico) {
    EstadoServidor& e = estadoServidor();
    switch (servico) {
    case S::Comandos: return e.ProximaExecucaoComandos;
    case S::Catraca: return e.ProximaCatraca;
    case S::ChecagemInternet: return e.ProximaChecagemInternet;
    case S::SpoolerAlive: return e.ProximaAtualizacaoSpoolerAlive;
    case S::ListaFlags: return e.ProximaListaFlags;
    case S::FlushStandAlone: return e.ProximoFlushStandAlone;
    default: return proximas_[size_t(servico)];
    }
}

void AgendaCiclica::Inicie() {
    const Valor agora = ReturnSegundosMonotonicos();
    for (const LinhaAgenda& l : g_tabelaAgenda) {
        Valor& p = proxima(l.servico);
        switch (l.primeira) {
        case P::Imediata: p = agora; break;
        case P::Desligada:
        case P::TodaPassagem: p = Valor(); break;
        case P::Adiada:
            p = agora + segundosAgenda(l.servico == S::Ressuprimento ? int64_t(condicoes_.RessuprimentoMinutos) * 60
                                                               : l.atraso);
            break;
        }
    }
}

bool AgendaCiclica::condicao(CondicaoServico c) const {
    const CondicoesServidor& k = condicoes_;
    switch (c) {
    case C::Sempre: return true;
    case C::ModoSAT: return k.ModoSAT;
    case C::RecursosVarnel: return k.RecursosVarnel;
    case C::PaginasPOS: return k.PaginasPOS;
    case C::PaginasPOSEVarnel: return k.PaginasPOS && k.RecursosVarnel;
    case C::CatracaLigada: return estadoServidor().ProximaCatraca > Valor();
    case C::Ressuprimento: return k.RessuprimentoMinutos > 0;
    case C::MicroTerminais: return k.MicroTerminais;
    case C::SyncDFe: return k.SyncDFe;
    case C::NotaSegura: return k.NotaSegura;
    case C::TCPGas: return k.TCPGas;
    // The report's time moves whether it is sent or not; the pass tests the switch itself.
    case C::Monitoramento: return true;
    case C::Sorvath: return k.Sorvath;
    case C::CRM: return k.CRM;
    }
    return false;
}

void AgendaCiclica::anuncie(const char* texto) {
    if (MostreAtividade) MostreAtividade(QString::fromUtf8(texto));
}

bool AgendaCiclica::CiclicoTimer() {
    if (estadoServidor().PainelModalAberto || emPassagem_) return false;
    emPassagem_ = true;
    const Valor agora = ReturnSegundosMonotonicos();
    if (IndiqueTrabalho) IndiqueTrabalho(true);
    anuncie(TextoVerificando);
    for (const LinhaAgenda& l : g_tabelaAgenda) {
        // The distributor's program is checked inside the command run.
        if (l.servico == S::SyncDistribuidor || !condicao(l.condicao)) continue;
        if (l.primeira != P::TodaPassagem && agora < proxima(l.servico)) continue;
        if (!temCorpo(l.servico)) {
            aviseAusente(l);
            continue;
        }
        execute(l, agora);
    }
    if (IndiqueTrabalho) IndiqueTrabalho(false);
    anuncie(TextoPronto);
    emPassagem_ = false;
    return true;
}

bool AgendaCiclica::temCorpo(ServicoCiclico servico) const {
    // The report switched off needs no body: its time still moves.
    if (servico == S::Monitoramento && !condicoes_.MonitoramentoAtivo) return true;
    return servicos_ != nullptr && servicos_->temCorpo(servico);
}

void AgendaCiclica::aviseAusente(const LinhaAgenda& l) {
    bool& avisado = avisados_[size_t(l.servico)];
    if (avisado) return;
    avisado = true;
    if (estadoServidor().GraveLog) estadoServidor().GraveLog(TextoServicoAusente(QString::fromUtf8(l.nome)));
}

void AgendaCiclica::execute(const LinhaAgenda& l, Valor agora) {
    Valor& p = proxima(l.servico);
    const Valor seguinte = agora + segundosAgenda(l.intervalo);
    if (servicos_ == nullptr) {
        // Only the report switched off comes here without bodies.
        p = seguinte;
        return;
    }
    ServicosCiclicos& s = *servicos_;
    switch (l.servico) {
    case S::RecuperacaoTimeOutSAT:
        p = seguinte;
        s.RecupereTimeOutSAT();
        break;
    case S::Comandos:
        s.AtendaComandos();
        p = seguinte;
        if (condicoes_.RecursosVarnel && agora >= proxima(S::SyncDistribuidor)) {
            if (!temCorpo(S::SyncDistribuidor)) {
                aviseAusente(g_tabelaAgenda[size_t(S::SyncDistribuidor)]);
                break;
            }
            anuncie("Verificando execução do SYNC/INTEGRAÇÃO...");
            s.ExecuteSyncDistribuidor();
            proxima(S::SyncDistribuidor) = agora + segundosAgenda(300);
        }
        break;
    case S::ChecagemPOS:
        anuncie("Verificando disponibilidade do servidor dos POSs (TCP)");
        s.VerifiqueServicoPOS();
        p = seguinte;
        break;
    case S::ListaPDVs:
        anuncie("Atualizando tabela de PDVs conectados...");
        s.AtualizeListaPDVs();
        p = seguinte;
        break;
    case S::EmailsClientes: {
        const QString texto = QStringLiteral("Verificando atualizações da lista de email dos clientes...");
        if (MostreAtividade) MostreAtividade(texto);
        if (estadoServidor().GraveLog) estadoServidor().GraveLog(texto);
        s.CarregueEmailsClientes();
        p = seguinte;
        break;
    }
    case S::BicosPOS: s.AtualizeBicosPOS(); p = seguinte; break;
    case S::PrecosPOS: s.AtualizePrecosEspeciaisBicos(); p = seguinte; break;
    case S::Catraca: s.VerifiqueCatraca(); p = seguinte; break;
    case S::ChecagemInternet: {
        EstadoServidor& e = estadoServidor();
        e.ConexaoInternetOK = s.VerifiqueConexaoInternet();
        // The check was due, so a later time is one it set itself: it found no network, also
        // where the spooler is told it is on-line (SP).
        if (e.ProximaChecagemInternet <= agora)
            e.ProximaChecagemInternet = agora + segundosAgenda(e.ConexaoInternetOK ? 60 : 180);
        e.ProximaAtualizacaoSpoolerAlive = agora;
        break;
    }
    case S::Ressuprimento:
        // A posting that failed stays due.
        if (!s.EnvieRessuprimento()) break;
        p = ReturnSegundosMonotonicos() + segundosAgenda(int64_t(condicoes_.RessuprimentoMinutos) * 60);
        break;
    case S::MicroTerminais: s.MicroTerminais(); break;
    case S::SpoolerAlive:
        p = seguinte;
        s.AtualizeSpoolerAlive();
        break;
    case S::SyncDFe001: s.ProcesseSyncDFe001(); p = seguinte; break;
    case S::SyncDFe002: s.ProcesseSyncDFe002(); p = seguinte; break;
    case S::NotaSegura: s.NotaSegura(); p = seguinte; break;
    case S::ListaFlags: s.ListeFlags(); p = seguinte; break;
    case S::FlushStandAlone: {
        // A flush that found coupons runs again at the next pass, until one finds none.
        const int processados = s.ProcesseFlushStandAlone();
        if (processados == 0) p = agora + segundosAgenda(600);
        break;
    }
    case S::PainelTCPGas: s.PainelTCPGas(); break;
    case S::Monitoramento:
        if (condicoes_.MonitoramentoAtivo) s.EnvieMonitoramentoServidor();
        p = seguinte;
        break;
    case S::Sorvath: {
        const int itens = s.SincronizeSorvath();
        // A run still going off the main thread: asked again at the next pass.
        if (itens < 0) break;
        p = agora + segundosAgenda(itens > 100 ? 600 : 1800);
        break;
    }
    case S::CRM: s.EnvieCRM(); p = seguinte; break;
    case S::ImportacaoCadastros:
        anuncie("Verificando se existem dados cadastrais a serem atualizados...");
        p = seguinte;
        s.ImporteCadastros();
        break;
    case S::LimpezaEmails: s.LimpeEmailsAntigos(); break;
    case S::EstatisticasIndices: s.RecalculeEstatisticasIndices(); p = seguinte; break;
    case S::SyncDistribuidor: break;
    }
}
