#include "data/costuras_data.h"

#include "data/bd.h"
#include "data/bdaut.h"
#include "data/servidor_arquivo/cliente_arquivo.h"

// Not listed: the automation reconnection's steps, which the nozzle panel installs while it
// exists; the flags' and the journal's test steps; the record-file layer tests replace; the
// automation module's clock (TBDAut::DataHoraAutomacao), the area's own unless a test puts one.
TabelaCosturas CosturasDados() {
    TBDAut& aut = TBDAut::instancia();
    return {
        {QStringLiteral("Banco de dados: log de erros SQL"), QStringLiteral("TBD::GravarErroSQL"), GanchoPreenchido(BD().GravarErroSQL), {}},
        {QStringLiteral("Automação: emissão automática do painel de bicos"), QStringLiteral("TBDAut::EmissaoAutomaticaAtiva"),
         GanchoPreenchido(aut.EmissaoAutomaticaAtiva), {}},
        {QStringLiteral("Automação: caixa da tela de vendas"), QStringLiteral("TBDAut::CaixaAtual"), GanchoPreenchido(aut.CaixaAtual), {}},
        {QStringLiteral("Servidor de arquivos: painel de espera do cliente"), QStringLiteral("instalePainelEsperaServidor"),
         painelEsperaServidorInstalado, {}},
    };
}
