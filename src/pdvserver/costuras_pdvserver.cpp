#include "pdvserver/costuras_pdvserver.h"

#include "common/estado.h"
#include "dfe/spooler/processador_fila_dfe.h"
#include "dfe/sat/sat_servidor.h"
#include "dfe/spooler/config_spooler.h"
#include "pdvserver/servicos_servidor.h"

namespace {

using Membro = std::function<bool(ServidorMain&)>;

// A hook of the PDV server of this run: used only while there is one (and in its mode).
Costura doServidor(const char* funcionalidade, const char* nome, Membro preenchido, bool construida = true,
                   std::function<bool()> modo = {}) {
    Costura c;
    c.funcionalidade = QString::fromUtf8(funcionalidade);
    c.nome = QString::fromUtf8(nome);
    c.preenchida = [preenchido] {
        ServidorMain* s = servidorMainAtivo();
        return s != nullptr && preenchido(*s);
    };
    c.usada = [modo] { return servidorMainAtivo() != nullptr && (!modo || modo()); };
    c.construida = construida;
    return c;
}

// The steps and services are calls of the run's class: "filled" is the class giving a body.
#define PARTIDA(passo) [](ServidorMain& s) { return s.servicos().temPasso(PassoPartida::passo); }
#define CICLICO(servico) [](ServidorMain& s) { return s.servicos().temCorpo(ServicoCiclico::servico); }
#define JANELA(campo) [](ServidorMain& s) { return bool(s.campo); }

bool modoNFCe() { return frmMain().ModoNFCe(); }
bool modoSAT() { return frmMain().ModoSAT(); }

}  // namespace

TabelaCosturas CosturasPDVServer() {
    constexpr bool naoConstruida = false;
    TabelaCosturas t = {
        // Start-up steps.
        doServidor("Servidor PDV: validade do certificado digital", "PartidaServidor::VerifiqueCertificadoServidor",
                   PARTIDA(VerifiqueCertificadoServidor), true, modoNFCe),
        doServidor("Servidor PDV: envio do consumo via e-mail", "PartidaServidor::VerifiqueEnvioEmail",
                   PARTIDA(VerifiqueEnvioEmail)),
        doServidor("Servidor PDV: envio do consumo via e-mail", "PartidaServidor::IniciarThreadEmail",
                   PARTIDA(IniciarThreadEmail)),
        doServidor("Servidor PDV: integração com a catraca", "PartidaServidor::LeiaConfigCatraca",
                   PARTIDA(LeiaConfigCatraca)),
        doServidor("Servidor PDV: limpeza da atividade do transmissor NFC-e", "PartidaServidor::LimpeAtividadeNFCe",
                   PARTIDA(LimpeAtividadeNFCe)),
        doServidor("Servidor PDV: comandas dos microterminais", "PartidaServidor::CarregueComandasDisponiveis",
                   PARTIDA(CarregueComandasDisponiveis)),
        doServidor("Servidor PDV: páginas dos POSs", "PartidaServidor::InicieServicoPOS", PARTIDA(InicieServicoPOS)),
        doServidor("Servidor PDV: quebra de sequência dos documentos", "PartidaServidor::IniciarThreadDFe",
                   PARTIDA(IniciarThreadDFe)),
        doServidor("Servidor PDV: porta TCP da fila de emissão", "PartidaServidor::AbraPortaTCPFilaEmissao",
                   PARTIDA(AbraPortaTCPFilaEmissao)),
        doServidor("Servidor PDV: nota segura", "PartidaServidor::ListeNotasSegurasPendentes",
                   PARTIDA(ListeNotasSegurasPendentes)),
        doServidor("Servidor PDV: revisão de CFOP", "PartidaServidor::ExecuteRevisaoCFOP", PARTIDA(ExecuteRevisaoCFOP)),
        doServidor("Servidor PDV: limpeza do histórico de rejeições", "PartidaServidor::LimpeHistoricoRejeicao",
                   PARTIDA(LimpeHistoricoRejeicao)),
        // Cyclic services.
        doServidor("Servidor PDV: recuperação de timeout do SAT", "ServicosCiclicos::RecupereTimeOutSAT",
                   CICLICO(RecuperacaoTimeOutSAT), true, modoSAT),
        doServidor("Servidor PDV: comandos dos PDVs", "ServicosCiclicos::AtendaComandos", CICLICO(Comandos)),
        doServidor("Servidor PDV: SYNC/INTEGRAÇÃO do distribuidor", "ServicosCiclicos::ExecuteSyncDistribuidor",
                   CICLICO(SyncDistribuidor), naoConstruida),
        doServidor("Servidor PDV: páginas dos POSs", "ServicosCiclicos::VerifiqueServicoPOS",
                   CICLICO(ChecagemPOS)),
        doServidor("Servidor PDV: tabela de PDVs", "ServicosCiclicos::AtualizeListaPDVs", CICLICO(ListaPDVs)),
        doServidor("Servidor PDV: lista de email dos clientes", "ServicosCiclicos::CarregueEmailsClientes",
                   CICLICO(EmailsClientes)),
        doServidor("Servidor PDV: páginas dos POSs", "ServicosCiclicos::AtualizeBicosPOS", CICLICO(BicosPOS)),
        doServidor("Servidor PDV: páginas dos POSs", "ServicosCiclicos::AtualizePrecosEspeciaisBicos",
                   CICLICO(PrecosPOS)),
        doServidor("Servidor PDV: integração com a catraca", "ServicosCiclicos::VerifiqueCatraca",
                   CICLICO(Catraca)),
        doServidor("Servidor PDV: conexão com a internet", "ServicosCiclicos::VerifiqueConexaoInternet",
                   CICLICO(ChecagemInternet)),
        doServidor("Servidor PDV: ressuprimento de combustíveis (Petrobras)", "ServicosCiclicos::EnvieRessuprimento",
                   CICLICO(Ressuprimento)),
        doServidor("Servidor PDV: microterminais", "ServicosCiclicos::MicroTerminais", CICLICO(MicroTerminais)),
        doServidor("Servidor PDV: spooler alive", "ServicosCiclicos::AtualizeSpoolerAlive",
                   CICLICO(SpoolerAlive)),
        doServidor("Servidor PDV: sincronismo de documentos", "ServicosCiclicos::ProcesseSyncDFe001",
                   CICLICO(SyncDFe001)),
        doServidor("Servidor PDV: sincronismo de documentos", "ServicosCiclicos::ProcesseSyncDFe002",
                   CICLICO(SyncDFe002)),
        doServidor("Servidor PDV: nota segura", "ServicosCiclicos::NotaSegura", CICLICO(NotaSegura)),
        doServidor("Servidor PDV: flags ativos", "ServicosCiclicos::ListeFlags", CICLICO(ListaFlags)),
        doServidor("Servidor PDV: vendas stand-alone", "ServicosCiclicos::ProcesseFlushStandAlone",
                   CICLICO(FlushStandAlone)),
        doServidor("Servidor PDV: painel do TCP GAS", "ServicosCiclicos::PainelTCPGas", CICLICO(PainelTCPGas)),
        doServidor("Servidor PDV: monitoramento", "ServicosCiclicos::EnvieMonitoramentoServidor",
                   CICLICO(Monitoramento)),
        doServidor("Servidor PDV: integração Sorvath (gestão de metas)", "ServicosCiclicos::SincronizeSorvath",
                   CICLICO(Sorvath)),
        doServidor("Servidor PDV: CRM fidelidade", "ServicosCiclicos::EnvieCRM", CICLICO(CRM)),
        doServidor("Servidor PDV: dados cadastrais", "ServicosCiclicos::ImporteCadastros", CICLICO(ImportacaoCadastros)),
        doServidor("Servidor PDV: envio do consumo via e-mail", "ServicosCiclicos::LimpeEmailsAntigos",
                   CICLICO(LimpezaEmails)),
        doServidor("Servidor PDV: estatísticas dos índices", "ServicosCiclicos::RecalculeEstatisticasIndices",
                   CICLICO(EstatisticasIndices)),
        // The window's side.
        doServidor("Servidor PDV: janela", "ServidorMain::AtiveCiclico", JANELA(AtiveCiclico)),
    };
    // Process-wide hooks of the server mode.
    const auto servidorNoModo = [](bool (*modo)()) {
        return [modo] { return servidorMainAtivo() != nullptr && modo(); };
    };
    t.push_back({QStringLiteral("Servidor PDV: fila de documentos eletrônicos"), QStringLiteral("instaleProcessadorFilaDFe"),
                 processadorFilaDFeInstalado, servidorNoModo([] { return frmMain().ModoDFe(); })});
    t.push_back({QStringLiteral("Servidor PDV: equipamento SAT"), QStringLiteral("instaleDispositivoSAT"),
                 dispositivoSATInstalado, servidorNoModo(modoSAT)});
    t.push_back({QStringLiteral("Servidor PDV: validade do certificado digital no spooler"),
                 QStringLiteral("ServicosSpooler::VerifiqueCertificado"), [] { return bool(servicosSpooler().VerifiqueCertificado); },
                 servidorNoModo([] { return frmMain().ModoDFe(); })});
    return t;
}

#undef PARTIDA
#undef CICLICO
#undef JANELA
