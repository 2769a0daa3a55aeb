#include "data/costuras_data.h"

#include "data/bd.h"
#include "data/bdaut.h"
#include "data/records/manutencao.h"
#include "data/servidor_arquivo/cliente_arquivo.h"

namespace {

Costura reparo(int codigo, const char* opcao, bool construida = true) {
    return {QStringLiteral("Manutenção: ") + QString::fromUtf8(opcao),
            QStringLiteral("instaleReparoManutencao(%1)").arg(codigo), [codigo] { return ReparoManutencaoInstalado(codigo); },
            {}, construida};
}

}  // namespace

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
        reparo(1, "reconstrução do arquivo de cupons fiscais"),
        reparo(2, "recriação do índice de data de emissão do cupom fiscal"),
        reparo(3, "recriação dos arquivos de consumo por placa"),
        reparo(20, "recriar índices de clientes"),
        reparo(21, "recriar índices de produtos"),
        reparo(22, "recriar índices de reduções Z"),
    };
}
