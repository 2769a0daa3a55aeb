#include "exchange/copia_standalone.h"

#include "cash/config_caixa.h"
#include "common/arquivos.h"
#include "common/arquivos_opcoes.h"
#include "common/config_ini.h"
#include "common/caminhos.h"
#include "common/copia_arquivo.h"
#include "common/costuras.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "coupon/fidelidade_cupom.h"
#include "data/regs_flags.h"
#include "exchange/manifesto_exportacao.h"

#include <QFile>

const std::vector<GrupoCopiaStandAlone>& GruposCopiaStandAlone() {
    static const std::vector<GrupoCopiaStandAlone> grupos = {
        {"PRODUTOS", "PRODUTOS.DAT",
         {"PRODUTOS.BD", "PRODUTOS.VER", "PRODUTOS.DAT", "PRODUTOS.IDX", "PRODUTOS.COD", "PRODUTOSCOD.PEMU",
          "PRODUTOS_GRUPOS.DAT", "W6169004F.DAT", "W6169004SG.DAT", "W6169004SGF.DAT", "GRUPOS.DAT"}},
        {"PRODUTOS", "WC61693663.DAT", {"WC61693663.DAT"}},
        {"CLIENTES", "CLIENTES.DAT",
         {"CLIENTES.BD", "CLIENTES.VER", "CLIENTES.DAT", "CLIENTES.IDX", "CLIENTES.COD", "CLIENTES.CPF",
          "W6169015_PRG.DAT", "CLIENTES_GRUPO_PRECOS.DAT", "CLIENTES_VFINFO.DAT", "CLIENTES_PLACAS.DAT",
          "CLIENTES_PLACAS.IDX"}},
        {"FORMAS DE PAGAMENTO", "FORMASPG.DAT", {"FORMASPG.BD", "FORMASPG.VER", "FORMASPG.DAT"}},
        {"FUNCIONÁRIOS", "FUNCIONARIOS.DAT",
         {"FUNCIONARIOS.BD", "FUNCIONARIOS.VER", "FUNCIONARIOS.DAT", "W6169122.DAT", "W6169122.BD", "W6169122.VER"}},
        {"BICOS", "BICOS.DAT", {"BICOS.BD", "BICOS.VER", "BICOS.DAT"}},
        {"COMBUSTÍVEIS", "W6169001.DAT", {"W6169001.VER", "W6169001.BD", "W6169001.DAT", "W6169001.IDX"}},
        {"TANQUES", "W6169002.DAT", {"W6169002.DAT", "W6169002.BD", "W6169002.VER"}},
        {"IDENTIFICACAO", "PEMUGAS.ID", {"PEMUGAS.ID"}},
        {"CONFIGURAÇÃO", "W61696635.DAT", {"W61696635.DAT"}},
        {"CONFIGURAÇÃO", "W61683203_LRG.SET", {"W61683203_LRG.SET"}},
        {"CONFIGURAÇÃO", "SERVER.CON", {"SERVER.CON"}},
        {"CAIXAS", "CAIXAS.DAT", {"CAIXAS.DAT", "CAIXAS.BD", "CAIXAS.VER"}},
    };
    return grupos;
}

const std::vector<ConfiguracaoStandAlone>& ConfiguracoesINIStandAlone() {
    static const std::vector<ConfiguracaoStandAlone> valores = {
        {"Modulo Leitura das Bombas - Configuracoes", "QEVO_Ativa", "N"},
        {"Sistema - Protecao de Tela", "ScreenSaver_Ativo", "N"},
        {"Sistema - Configuracoes Gerais", "Numero_Maximo_Caixas_Abertos", "999"},
        {"Sistema - Configuracoes Gerais", "AutorizarVendaAlta", "N"},
        {"Sistema - Configuracoes Gerais", "Habilitar visualizacao historico de consumo do cliente", "N"},
        {"Sistema - Opcoes de Acessibilidade", "PedirSenhaAbrirCaixa", "N"},
        {"Sistema - Opcoes de Acessibilidade", "PedirSenhaCancelarCupom", "N"},
        {"Modulo de Vendas - Configuracoes", "CadastrarCheques", "N"},
        {"Modulo de Vendas - Configuracoes", "ChecarBaseHouseCheck", "N"},
        {"Modulo de Vendas - Configuracoes", "Habilitar troca de vale-frete", "N"},
        {"Modulo de Vendas - Configuracoes", "Bloquear venda de combustiveis nos caixas", "S"},
        {"Modulo de Vendas - Clientes cadastrados", "Utilizar apenas placas cadastradas para clientes cadastrados", "N"},
        {"Modulo de Vendas - Clientes cadastrados", "Imprimir comprovante adicional para pagamentos com vale", "N"},
        {"Modulo de Vendas - Clientes cadastrados",
         "OBRIGAR o fechamento do cupom fiscal como VALE SEMPRE que o cliente for identificado?", "N"},
        {"Modulo de Vendas - Clientes cadastrados",
         "Exibir media de consumo do veiculo quando a placa e o hodometro forem informados", "N"},
        {"Modulo de Vendas - Clientes cadastrados",
         "Imprimir no cupom fiscal a media de consumo do veiculo quando a placa e o hodometro forem informados", "N"},
        {"Modulo de Vendas - Clientes cadastrados", "Divulgar na protecao de tela o recurso de calculo da media de consumo do veiculo",
         "N"},
        {"Modulo de Vendas - Consulta e Impressão de Cheques", "RedeCheck_ConsultarCheques", "N"},
        {"Modulo de Vendas - Consulta e Impressão de Cheques", "CheckCheck_HabilitarIntegracao", "N"},
        {"Modulo TEF Discado - Configuracoes", "Tef_Ativo", "N"},
        {"Modulo TEF Dedicado - Configuracoes", "SITEF_Ativo", "N"},
        {"Backup Automatico - Configuracoes", "Habilitar backup automatico?", "N"},
        {"PEMU Medicao - Configuracoes", "Conexao ativa", "N"},
        {"PEMU Medicao - Configuracoes", "Exibir estoque dos tanques na tela do PDV venda a venda SEM leitura do medidor", "N"},
        {"Servidor PDV", "Habilitar servidor PDV via porta TCP", "N"},
        {"Modulo Troca de Oleo - Configuracoes", "Ativo", "N"},
        {"Impressora Fiscal - Configuracoes", "Emitir REDUCAO Z somente quando TODOS os caixas forem fechados", "N"},
        {"Modulo de Rede - Configuracoes", "VPNViaDropBox", "N"},
        {"Estoque e Saldo", "PossibilitarVendaDeProdutosSemEstoque", "S"},
        {"Estoque e Saldo", "ExibirEstoqueAtualDuranteAVenda", "N"},
        {"Estoque e Saldo", "SolicitarSenhaParaVendaProdutosSemEstoque", "N"},
    };
    return valores;
}

void ApliqueConfiguracoesStandAlone() {
    QList<ValorINIEmMemoria> ini;
    for (const ConfiguracaoStandAlone& c : ConfiguracoesINIStandAlone())
        ini << ValorINIEmMemoria{QString::fromUtf8(c.secao), QString::fromUtf8(c.chave), QString::fromLatin1(c.valor)};
    DefinaValoresEmMemoriaConfigINI(ini);
    const auto chave = [](const char* arquivo, const char* k, const char* v) {
        return ValorOpcaoEmMemoria{QString::fromLatin1(arquivo), QString::fromLatin1(k), -1, QString::fromLatin1(v)};
    };
    const auto linha = [](const char* arquivo, int n, const char* v) {
        return ValorOpcaoEmMemoria{QString::fromLatin1(arquivo), QString(), n, QString::fromLatin1(v)};
    };
    DefinaValoresEmMemoriaOpcoes({
        linha("WC6169041.PEMU", 0, "F"),  // customer accounts
        linha("WC6169041.PEMU", 3, "T"),  // a register closes with accounts open
        chave("WC6169041.PEMU", "CATRACA.ATIVAR INTEGRACAO=", "F"),
        chave("WC6169066.PEMU", "OP66_CFG_NovaContaCorrenteClientes=", "F"),
        chave("WC6169066.PEMU", "OP66_HabilitarOperacoesDeSaque=", "F"),
        chave("WC6169779.PEMU", "OP76_ATIVARDEPSAQ=", "F"),
        chave("WC6169779.PEMU", "OP76_OPERACOESDESAQUE_HABILITADAS=", "F"),
        chave("WC6169779.PEMU", "OP13_LISTATURNOS_FECHAMENTO_OBRIGATORIO_SEM_PENDENCIA=", ""),
        chave("WC6169077.PEMU", "OP77_DOTz_Ativo=", "F"),
        chave("WC6169096.PEMU", "OP96_BeBlue_Ativo=", "F"),
        chave("WC6169078.PEMU", "OP78_SemParar_Ativo=", "F"),
        chave("WC6169056.PEMU", "ATIVO=", "F"),
    });
    EstadoMain& e = frmMain();
    e.FidelidadeLumbrex = false;
    e.IntegracaoDotzAtiva = false;
    redeFidelidade().RedeID = redeFidelidade().PDVID = 0;
}

QString PastaStandAlone() { return comBarra(caminho(frmMain().PastaPrograma, QStringLiteral("DATA_SA"))); }

int SincronizeArquivosLocaisComServidor() {
    EstadoMain& e = frmMain();
    if (!e.ModoFood) return 1;
    if (e.ModoStandAlone) {
        ApliqueConfiguracoesStandAlone();
        return 1;
    }
    if (!configCaixa().UtilizarBaseDeDadosEmRede) return 1;
    const QString destino = PastaStandAlone();
    CriePastas(destino);
    for (const GrupoCopiaStandAlone& g : GruposCopiaStandAlone()) {
        e.ProcessandoAbrir(QStringLiteral("Sincronizando tabelas de dados LOCAIS com o SERVIDOR, aguarde...\r") +
                           QString::fromUtf8(g.texto));
        const QString teste = QString::fromLatin1(g.teste);
        if (DigestoArquivo(encontreArquivo(destino, teste)) == DigestoArquivo(encontreArquivo(e.PastaDados, teste)))
            continue;
        for (const QString& nome : g.arquivos) {
            const QString origem = encontreArquivo(e.PastaDados, nome);
            ApagueArquivo(caminho(destino, nome));
            if (!QFile::exists(origem)) continue;
            // The group's digest still differs: the next refresh tries again.
            if (!CopieArquivoComProgresso(origem, caminho(destino, nome), [&e](int p) { e.ProcessandoProgresso(p); }))
                e.SystemLog(QStringLiteral("Cópia stand-alone: falha ao copiar %1").arg(nome));
        }
    }
    REGS_GravarValor(QStringLiteral("ATUALIZACAO DADOS LOCAL"), QStringLiteral("STAND ALONE"), ReturnNomeComputador(),
                     relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    e.ProcessandoFechar();
    return 1;
}
