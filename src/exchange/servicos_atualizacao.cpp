#include "exchange/servicos_atualizacao.h"

#include "common/config_ini.h"
#include "common/estado.h"
#include "pumps/multiplas_automacoes.h"
#include "registry/produtos/tabela_precos_terminal.h"

ServicosAtualizacao& servicosAtualizacao() {
    static ServicosAtualizacao s;
    return s;
}

void ConcluaAtualizacaoAutomatica() {
    const ServicosAtualizacao& s = servicosAtualizacao();
    if (s.ExecutarProgramasAtualizacaoDados) s.ExecutarProgramasAtualizacaoDados();
    ExporteTabelaPrecosTerminal();
    if (s.AplicarPadroesVarnel) s.AplicarPadroesVarnel();
    if (frmMain().Config.LeituraBombasAtiva) EnvieConfiguracoesAutomacao();
}

bool ExportacaoProdutosInforlub() {
    QStringList config;
    if (!CarregueConfigINI(config)) return false;
    return LeiaINI(QStringLiteral("Sistema - Configuracoes Gerais"), QStringLiteral("ExportarProdutosInforlub"), config)
               .trimmed()
               .compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}
