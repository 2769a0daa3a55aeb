#pragma once
// The main window's steps the data updates run at their end, which live above this area: the
// program installs them at start (app/atualizacao_programa.cpp), and the hook table
// (exchange/costuras_exchange.h) tells the start-up check when one is empty.
#include <functional>

struct ServicosAtualizacao {
    // The hook programs the settings name for the end of a data update.
    std::function<void()> ExecutarProgramasAtualizacaoDados;
    // The fuel distributor's fixed settings on its stations.
    std::function<void()> AplicarPadroesVarnel;
};
ServicosAtualizacao& servicosAtualizacao();

// The end of the unattended update, once its steps ran: the hook programs, the terminals' price
// table, the distributor's settings, then, on a terminal that reads the pumps, its configuration
// sent to the automation (every board in turn with several). A step that fails is logged and
// the rest still run.
void ConcluaAtualizacaoAutomatica();
// The operator's update: the terminals' price table, when the settings export the products to
// Inforlub (CONFIG.INI "Sistema - Configuracoes Gerais" ExportarProdutosInforlub=S).
bool ExportacaoProdutosInforlub();
