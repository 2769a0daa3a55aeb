#include "app/menu_principal.h"
#include "closing/relatorio/forms/frmreport_resumocaixa.h"

#include "common/senha_master.h"
#include "common/texto.h"

#include "app/aberturas_funcionarios.h"
#include "app/caixa_programa.h"
#include "app/cheques_programa.h"
#include "app/frmconfig_main.h"
#include "app/frmmain.h"
#include "app/vendas_programa.h"
#include "cash/config_caixa.h"
#include "closing/caixas/frmcaixas_abertos_list.h"
#include "cash/lista_caixas.h"
#include "cash/movimentos/forms/frmdespesas_main.h"
#include "cheques/consulta_cheque.h"
#include "cheques/externa/consulta_externa.h"
#include "cheques/frmimportando_cheques.h"
#include "exchange/frmimportando.h"
#include "cheques/pesquisa_cheques.h"
#include "common/config_ini.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/verificacao.h"
#include "customers/forms/frmclientes_cad.h"
#include "exchange/frmatualizacao_dados.h"
#include "fiscal/comandos/comandos_ecf.h"
#include "fiscal/coupons/forms/frmlistacupom_main.h"
#include "fiscal/menufiscal/menu_fiscal.h"
#include "fiscal/forms/frmreducaoz_main.h"
#include "fiscal/legal/forms/frmarquivomagnetico.h"
#include "fiscal/legal/forms/frmtabelasprodutos.h"
#include "fiscal/legal/forms/frmvendasperiodo.h"
#include "customers/registry/lista_clientes_tipo.h"
#include "food/relatorio_comandas_canceladas.h"
#include "payment/tef/menus_tef.h"
#include "pumps/tanks/forms/frmmedicaotanques_descarga.h"
#include "pumps/tanks/medicao_manual.h"
#include "pumps/forms/frmmanutencaobomba_main.h"
#include "pumps/forms/frmqevo_setpreco_bicos.h"
#include "pumps/encerrantes_reducao_z.h"
#include "registry/nozzles/frmbicos_cad.h"
#include "registry/ponto/ponto.h"
#include "reports/forms/pedidos_resumo.h"
#include "reports/forms/frmmix_main.h"
#include "reports/forms/frmrelatorio_abastecimentosautomacao.h"
#include "reports/forms/frmrelatorio_acertofuncionario.h"
#include "reports/forms/relatorio_venda_porfunc.h"
#include "sales/tela_vendas.h"

namespace {

// The menus, left to right; each entry names its menu.

QString geral(const char* chave, bool original) {
    QStringList config;
    CarregueConfigINI(config);
    const QString secao = QStringLiteral("Sistema - Configuracoes Gerais");
    return original ? LeiaINIOriginal(secao, QLatin1String(chave), config) : LeiaINI(secao, QLatin1String(chave), config);
}

bool SenhaAcessoCadastros() { return geral("PedirSenhaAcessoCadastros", false) == QLatin1String("S"); }


void abraConfiguracoes(TfrmMain& principal) { TfrmConfig_Main::Exiba(principal); }
void abraCalculadora(TfrmMain&) { TfrmMain::AbrirCalculadora(); }
void saia(TfrmMain& principal) { principal.close(); }
void abraManutencao(TfrmMain&) { AbraManutencao(); }
void abraModuloTEF(TfrmMain&) { AbraModuloTEF(); }
void abraPonto(TfrmMain&) { ExibaPontoPDV(); }
void abraFuncionarios(TfrmMain&) { AbraFuncionarios(); }
void abraPrecosBombas(TfrmMain&) { TfrmQEVO_SetPreco_Bicos::Execute(); }
void abraClientes(TfrmMain&) { TfrmClientes_CAD::Execute(); }
// While a register is open on a terminal that sells, the list chooses: the customer chosen is
// typed into the sales screen's customer field (opened on the list's register when it is not up),
// which starts a sale for him. Otherwise the list is only looked at.
void abraListaClientes(TfrmMain&) {
    const EstadoMain& e = frmMain();
    const bool vende = !e.ModoConsulta && !e.ModoServidor && !e.ModoServidorArquivo;
    const bool selecao = vende && ExisteCaixaAberto();
    const int64_t codigo = EscolhaClientePorTipo({}, selecao);
    if (!selecao || codigo <= 0) return;
    TelaVendas* tela = telaVendas();
    if (!tela || tela->fechada()) {
        TfrmCaixas_Abertos_List* lista = TfrmCaixas_Abertos_List::instancia();
        if (!lista || lista->logica().linhas().isEmpty() || !lista->logica().btnSelectClick()) return;
        tela = telaVendas();
    }
    if (!tela || tela->fechada() || tela->CupomAbertoNaTela()) return;
    tela->focalize(CampoVenda::Cliente);
    tela->digite(QString::number(codigo));
    tela->Enter();
}
// Behind an employee's login when the settings protect the registries.
void abraDespesas(TfrmMain&) {
    if (SenhaAcessoCadastros() && TfrmSenha_Func::PecaLogin(QStringLiteral("Acesso ao cadastro de despesas")) <= 0) return;
    TfrmDespesas_Main::Execute();
}
void abraBicos(TfrmMain&) {
    TfrmBicos_CAD::Abertura a;
    a.somenteGerencial = configCaixa().CadastrosSomenteGerencial;
    a.senhaAcesso = SenhaAcessoCadastros();
    a.exigirCaixasEncerrados = [] {
        if (!configCaixa().EdicaoExigeCaixasEncerrados || frmMain().CaixasAbertos().isEmpty()) return false;
        MostreMensagem(QStringLiteral("ATENÇÃO: Esta opção só pode ser acessada estando todos os caixas devidamente "
                                      "encerrados!"));
        return true;
    };
    const QString master = SenhaMaster();
    if (!master.isEmpty())
        a.confirmeSenhaMaster = [master] {
            return TfrmSenha_Ask::PecaSenha(QStringLiteral("Informe a senha do usuário \"Master\"."), master);
        };
    TfrmBicos_CAD::Execute(a);
}

}  // namespace

const std::vector<EntradaMenu>& EntradasMenu() {
    static const std::vector<EntradaMenu> entradas = {
        {Utf8("&Movimento"), Utf8("&Vendas"), Utf8("Vendas"), QKeySequence(Qt::Key_F2), &AbraVendas, true},
        {Utf8("&Movimento"), Utf8("Ca&ixas"), Utf8("Caixas"), QKeySequence(Qt::Key_F3), &AbraCadastroCaixas, true},
        {Utf8("&Movimento"), Utf8("&Abrir novo caixa"), Utf8("Abertura de caixa"), {}, &AbraNovoCaixa},
        {Utf8("&Movimento"), Utf8("&Outros lançamentos"), Utf8("Lançamentos do caixa"), {}, &AbraOutrosLancamentos},
        {Utf8("&Movimento"), Utf8("&Despesas"), Utf8("Despesas"), {}, &abraDespesas},
        {Utf8("&Movimento"), Utf8("&Fechar caixa"), Utf8("Fechamento de caixa"), QKeySequence(Qt::Key_F4), &AbraFechamentoCaixa, true},
        {Utf8("&Movimento"), Utf8("&Resumo do caixa"), Utf8("Resumo do caixa"), {}, &AbraResumoCaixa},
        {Utf8("&Movimento"), Utf8("&Encerrantes"), Utf8("Encerrantes"), {}, &AbraEncerrantes},
        {Utf8("&Movimento"), Utf8("Resumo de caixa"), Utf8("Resumo de caixa"), {}, [](TfrmMain&) { TfrmReport_ResumoCaixa::Execute(); }},
        {Utf8("&Movimento"), Utf8("Módulo &TEF"), Utf8("Módulo TEF"), {}, &abraModuloTEF},
        {Utf8("&Movimento"), Utf8("Vale-&frete"), Utf8("Vale-frete"), {}, &AbraValeFrete},
        {Utf8("&Movimento"), Utf8("&Ponto"), Utf8("Ponto"), {}, &abraPonto},

        {Utf8("&Cadastros"), Utf8("&Produtos"), Utf8("Cadastro de produtos"), QKeySequence(Qt::Key_F5), {}, true},
        {Utf8("&Cadastros"), Utf8("&Combustíveis"), Utf8("Cadastro de combustíveis"), {}, {}},
        {Utf8("&Cadastros"), Utf8("&Tanques"), Utf8("Cadastro de tanques"), {}, {}},
        {Utf8("&Cadastros"), Utf8("&Bicos"), Utf8("Cadastro de bicos"), {}, &abraBicos},
        {Utf8("&Cadastros"), Utf8("&Formas de pagamento"), Utf8("Cadastro de formas de pagamento"), {}, {}},
        {Utf8("&Cadastros"), Utf8("F&uncionários"), Utf8("Cadastro de funcionários"), QKeySequence(Qt::Key_F6), &abraFuncionarios, true},
        {Utf8("&Cadastros"), Utf8("C&lientes"), Utf8("Cadastro de clientes"), QKeySequence(Qt::Key_F7), &abraClientes, true},
        {Utf8("&Cadastros"), Utf8("Lista de clie&ntes"), Utf8("Lista de clientes"), {}, &abraListaClientes},

        {Utf8("&Fiscal"), Utf8("&Menu Fiscal"), Utf8("Menu Fiscal"), QKeySequence(Qt::Key_F8),
         [](TfrmMain&) { ExibaMenuFiscal(false, FontesEncerrantesZDaEstacao()); }, true},
        {Utf8("&Fiscal"), Utf8("&Opções adicionais"), Utf8("Opções adicionais"), {},
         [](TfrmMain&) { ExibaComandos(false, 0, false, FontesEncerrantesZDaEstacao()); }},
        {Utf8("&Fiscal"), Utf8("&Redução Z"), Utf8("Registro de reduções Z"), {},
         [](TfrmMain&) { TfrmReducaoZ_Main::Execute(); }},
        {Utf8("&Fiscal"), Utf8("Cancelar ult. cupom"), Utf8("Cancelamento do último cupom"), {}, &AbraCancelamentoUltimoCupom},
        {Utf8("&Fiscal"), Utf8("&Coleta de valores"), Utf8("Coleta de valores"), {}, &AbraColetaValores},
        {Utf8("&Fiscal"), Utf8("&Arquivo magnético"), Utf8("Arquivos fiscais"), {},
         [](TfrmMain&) { TfrmArquivoMagneticoConv6902_Main::Execute(); }},
        {Utf8("&Fiscal"), Utf8("&Vendas do período"), Utf8("Vendas do período"), {},
         [](TfrmMain&) { TfrmMenuFiscal_VendasNoPeriodo::ExibaVendasNoPeriodo(); }},
        {Utf8("&Fiscal"), Utf8("Arquivo eletrônico &Inciso XII"), Utf8("Arquivo Eletrônico Inciso XII"), {},
         // The Inciso XII table is handed over as its layout has it: P1 and P2 lines, no closing record.
         [](TfrmMain&) { TfrmArquivoEletronicoIncisoXII_Main::Execute(false); }},
        {Utf8("&Fiscal"), Utf8("Arquivo ATO COTEPE ICMS &25/04"), Utf8("Arquivo magnético ATO COTEPE ICMS 25/04"), {},
         [](TfrmMain&) { TfrmArquivoMagnetico_Cotepe2504::Execute(true); }},
        {Utf8("&Fiscal"), Utf8("&Histórico de cupons"), Utf8("Histórico de cupons"), {},
         [](TfrmMain&) { TfrmListaCupom_Main::Execute(); }},
        {Utf8("&Fiscal"), Utf8("&Documentos eletrônicos"), Utf8("Documentos fiscais eletrônicos"), {}, {}},

        {Utf8("&Bombas"), Utf8("&Atualização de preços nas bombas"), Utf8("Preços nas bombas"), {}, &abraPrecosBombas},
        {Utf8("&Bombas"), Utf8("A&ferição"), Utf8("Aferições"), {}, &AbraAfericao},
        {Utf8("&Bombas"), Utf8("&Manutenção de bombas"), Utf8("Manutenção de bombas"), {},
         [](TfrmMain&) {
             if (TfrmSenha_Func::PecaLogin(Utf8("Identifique-se")) > 0) TfrmManutencaoBomba_Main::Execute();
         }},
        {Utf8("&Bombas"), Utf8("&Entrada de combustível"), Utf8("Entrada de combustível"), {},
         [](TfrmMain&) { TfrmMedicaoTanques_Descarga::Execute(); }},
        {Utf8("&Bombas"), Utf8("Medição de &tanques"), Utf8("Medição de tanques"), {},
         [](TfrmMain&) { TfrmMedicaoTanques_Manual::Execute(-1); }},

        // The on-line consultation service first, when the station uses one; then, with the back
        // office's advanced control, the cheque is consulted there, else in the returned-cheque base.
        {Utf8("C&heques"), Utf8("&Consultar cheque"), Utf8("Consulta de cheques"), {},
         [](TfrmMain&) {
             int16_t tipo = 0;
             if (ConsultaChequeOnLineHabilitada(tipo)) AbraConsultaChequesOnLine(tipo);
             else if (LeiaOpcaoControleAvancadoCheques()) ConsulteChequeLivre();
             else ExibaPesquisaCheques({});
         }},
        {Utf8("C&heques"), Utf8("&Histórico de cheques"), Utf8("Histórico de cheques"), {},
         [](TfrmMain&) { ConsulteChequeLivre(); }},
        {Utf8("C&heques"), Utf8("&Importar base de cheques devolvidos"), Utf8("Cheques devolvidos"), {},
         [](TfrmMain&) { TfrmImportando_Cheques::ExibaImportacao(); }},

        {Utf8("&Relatórios"), Utf8("&Resumo de vendas"), Utf8("Resumo de vendas"), QKeySequence(Qt::Key_F9),
         [](TfrmMain&) { ResumoVendasAsk::Execute(); }, true},
        {Utf8("&Relatórios"), Utf8("Resumo de vendas do &período"), Utf8("Resumo de vendas do período"), {},
         [](TfrmMain&) { ResumoVendasPeriodoAsk::Execute(); }},
        {Utf8("&Relatórios"), Utf8("C&upons emitidos"), Utf8("Cupons emitidos"), {},
         [](TfrmMain&) { CuponsPeriodoAsk::Execute(); }},
        {Utf8("&Relatórios"), Utf8("Produtos por &forma de pagamento"), Utf8("Produtos vendidos por forma de pagamento"), {},
         [](TfrmMain&) { ProdutosFormaPGTOAsk::Execute(); }},
        // Every seller's sales: behind the access option of the report.
        {Utf8("&Relatórios"), Utf8("&Vendas por funcionário"), Utf8("Vendas por funcionário"), {},
         [](TfrmMain& principal) {
             if (!LibereOpcao(33)) return;
             principal.FecharModulosAbertos(QLatin1String(VendasPorFuncionarioForm::NomeForma));
             VendasPorFuncionarioForm::Exiba(principal.areaModulos());
             principal.MostreModuloAtivo(Utf8("Vendas Por Funcionário"));
         }},
        {Utf8("&Relatórios"), Utf8("&Acerto do funcionário"), Utf8("Acerto do funcionário"), {},
         [](TfrmMain&) { TfrmRelatorio_AcertoFuncionario::Execute(); }},
        {Utf8("&Relatórios"), Utf8("A&bastecimentos"), Utf8("Relatório de abastecimentos"), {},
         [](TfrmMain&) { TfrmRelatorio_AbastecimentosAutomacao::Execute(); }},
        {Utf8("&Relatórios"), Utf8("&Mix de vendas"), Utf8("Mix de vendas"), {},
         [](TfrmMain&) { TfrmMix_Main::Execute(false); }},
        {Utf8("&Relatórios"), Utf8("&Comandas canceladas"), Utf8("Comandas canceladas"), {},
         [](TfrmMain&) { ExecuteComandasCanceladas(); }},

        {Utf8("&Integrações"), Utf8("&Atualização de dados"), Utf8("Atualização de dados"), QKeySequence(Qt::Key_F10),
         [](TfrmMain&) { TfrmAtualizacao_Dados::ExibaAtualizacao(); }, true},
        {Utf8("&Integrações"), Utf8("Atualização de &estoque e saldo"), Utf8("Atualização de estoque e saldo"), {},
         [](TfrmMain&) { AbraAtualizacaoEstoque(); }},
        {Utf8("&Integrações"), Utf8("&Implantação inicial"), Utf8("Implantação inicial"), {},
         [](TfrmMain&) { AbraImplantacaoInicial(); }},
        {Utf8("&Integrações"), Utf8("E&xportar caixas"), Utf8("Exportação de caixas"), {},
         [](TfrmMain&) { AbraExportacaoCaixas(); }},
        {Utf8("&Integrações"), Utf8("&Servidor PDV"), Utf8("Servidor PDV"), {}, {}},
        {Utf8("&Integrações"), Utf8("&Parceiros e fidelidade"), Utf8("Parceiros e fidelidade"), {}, {}},
        {Utf8("&Integrações"), Utf8("&Terminais POS"), Utf8("Terminais POS"), {}, {}},
        {Utf8("&Integrações"), Utf8("&Mesas e comandas"), Utf8("Mesas e comandas"), {}, {}},

        {Utf8("&Sistema"), Utf8("&Configurações"), Utf8("Configurações"), QKeySequence(Qt::Key_F11), &abraConfiguracoes, true},
        {Utf8("&Sistema"), Utf8("&Manutenção"), Utf8("Manutenção"), {}, &abraManutencao},
        {Utf8("&Sistema"), Utf8("Ca&lculadora"), Utf8("Calculadora"), QKeySequence(Qt::ALT | Qt::Key_F9), &abraCalculadora},
        {Utf8("&Sistema"), Utf8("&Sair"), Utf8("Sair"), QKeySequence(Qt::ALT | Qt::Key_X), &saia, true},
    };
    return entradas;
}

QString MensagemModuloIndisponivel(const EntradaMenu& entrada) { return MensagemModuloIndisponivel(entrada.modulo); }
