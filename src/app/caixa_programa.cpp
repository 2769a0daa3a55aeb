#include "app/caixa_programa.h"
#include <QFile>
#include "app/vendas_programa.h"
#include "app/menu_principal.h"
#include "closing/forms/frmvendas_bicos_status.h"
#include "payment/vales/emissao_vales.h"
#include "common/dialogs/frmsenha_func.h"

#include "app/frmmain.h"
#include "cheques/cadastro_cheques.h"
#include "cheques/impressao_cheque.h"
#include "cash/forms/frmcaixas_abertos.h"
#include "closing/caixas/frmcaixas_abertos_list.h"
#include "cash/forms/frmcaixas_cad.h"
#include "closing/exportacao/exportacoes_pendentes.h"
#include "closing/fechamento_caixa.h"
#include "exchange/atualizacao_cheques.h"
#include "exchange/atualizacao_estoque.h"
#include "exchange/sincronia_exportacao.h"
#include "cash/exportacao/historico_caixas.h"
#include "registry/arquivos_cadastros.h"
#include "closing/sangria_extemporanea.h"
#include "closing/forms/frmvendas_fechamento_caixa.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "closing/servicos_fechamento.h"
#include "closing/caixas/abertura_estacao.h"
#include "closing/caixas/frmvendas_movimento_caixa_select.h"
#include "cash/config_caixa.h"
#include "coupon/cancelamento_cupom.h"
#include "venda/cancelamento_venda.h"
#include "sales/cancelamento_cupom_dialogo.h"
#include "cash/inicio_caixa.h"
#include "cash/lancamentos.h"
#include "cash/lista_caixas.h"
#include "closing/relatorio/forms/frmcaixa_resumo.h"
#include "closing/relatorio/relatorio_caixa.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "customers/forms/frmvendas_pgtoclientes.h"
#include "customers/pagamento/pagamento_cliente.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/parada.h"
#include "payment/troca/frmtroca_valores.h"
#include "payment/faturas/frmvendas_pgtofatura.h"
#include "payment/vales/frmemissaocontravale_main.h"
#include "pumps/comandos_automacao.h"
#include "pumps/lista_abastecimentos.h"
#include "coupon/grava_cupom.h"
#include "coupon/opn.h"
#include "common/valores.h"
#include "coupon/abertura_cupom.h"
#include "cash/movimentos/forms/frmsangria_coleta.h"
#include "registry/clientes/clientes.h"
#include "coupon/cupom_registros.h"
#include "coupon/cupom_sql.h"
#include "server/links/frmclient_server.h"
#include "customers/registry/escolha_clientes.h"
#include "customers/forms/frmvendas_valefrete.h"
#include "cash/costuras_cash.h"
#include "coupon/estado_cupom.h"
#include "closing/encerrantes_turno.h"
#include "cash/fechamento/exclusividade_fechamento.h"
#include "cheques/recebimento_devolvidos.h"
#include "common/costuras.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/forms/frmvendas_afericao.h"
#include "pumps/forms/frmvendas_cartoesrfid_pemuaut.h"
#include "pumps/tanks/encerrante_mecanico.h"
#include "pumps/tanks/medicao_fechamento.h"
#include "pumps/tanks/medicao_manual.h"
#include "sales/seried/frmnotafiscal_vendaconsumidor.h"

#include <QCoreApplication>
#include <QAction>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace {

// The main menu's panel entries whose keys the form on view leaves to the menu.
void acrescenteEntradasLivres(TfrmMain& principal, QList<BotaoPainel>& botoes,
                              const std::function<bool(QKeyCombination)>& teclaDaForma) {
    for (const EntradaMenu& entrada : EntradasMenu()) {
        if (!entrada.noPainel || entrada.tecla.isEmpty() || teclaDaForma(entrada.tecla[0])) continue;
        QString legenda = entrada.legenda;
        botoes << BotaoPainel{entrada.tecla.toString(QKeySequence::NativeText) + QStringLiteral(" - ") + legenda.remove('&'),
                              [&principal, &entrada] { principal.AbraEntrada(entrada); }};
    }
}

// A key the closing window takes for itself, given to it as if pressed.
void tecleFechamento(int tecla) {
    if (TfrmVendas_Fechamento_Caixa* f = TfrmVendas_Fechamento_Caixa::instancia()) {
        QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier);
        f->FormKeyDown(&evento);
    }
}

// The side panel follows the form that takes the keys: the open registers list, else the
// closing, else the main menu. Run once the closing window is hidden.
void AtualizePainelTeclas(TfrmMain& principal) {
    const TfrmCaixas_Abertos_List* lista = TfrmCaixas_Abertos_List::instancia();
    const TfrmVendas_Fechamento_Caixa* fechamento = TfrmVendas_Fechamento_Caixa::instancia();
    if (lista && !lista->isHidden()) principal.MostrePainelTeclas(BotoesPainelListaCaixas(principal));
    else if (fechamento && !fechamento->isHidden()) principal.MostrePainelTeclas(BotoesPainelFechamento(principal));
    else principal.MostrePainelTeclas({});
}

void AtualizePainelDepois(TfrmMain& principal) {
    QTimer::singleShot(0, &principal, [&principal] { AtualizePainelTeclas(principal); });
}

}  // namespace

QList<BotaoPainel> BotoesPainelListaCaixas(TfrmMain& principal) {
    QList<BotaoPainel> botoes;
    for (const ListaCaixasAbertos::TeclaPainel& t : ListaCaixasAbertos::TeclasPainel())
        botoes << BotaoPainel{t.legenda, [t] {
                                  if (TfrmCaixas_Abertos_List* lista = TfrmCaixas_Abertos_List::instancia())
                                      lista->logica().FormKeyDown(t.tecla, t.modificadores, {});
                              }};
    acrescenteEntradasLivres(principal, botoes, [](QKeyCombination tecla) {
        return ListaCaixasAbertos::TeclaPropria(int(tecla.key()), tecla.keyboardModifiers());
    });
    return botoes;
}

QList<BotaoPainel> BotoesPainelFechamento(TfrmMain& principal) {
    QList<BotaoPainel> botoes{
        {QStringLiteral("F4 - Fechar caixa"), [] { tecleFechamento(Qt::Key_F4); }},
        {QStringLiteral("F5 - Releitura dos encerrantes"), [] { tecleFechamento(Qt::Key_F5); }},
        {QStringLiteral("Esc - Cancelar"), [] { tecleFechamento(Qt::Key_Escape); }},
    };
    acrescenteEntradasLivres(principal, botoes, [](QKeyCombination tecla) {
        return tecla.keyboardModifiers() == Qt::NoModifier && (tecla.key() == Qt::Key_F4 || tecla.key() == Qt::Key_F5);
    });
    return botoes;
}

void ConsumaMarcadoresAtualizacao(TfrmMain& principal, bool chequesDevolvidos) {
    if (configExportacaoCaixa().SincronizarPastaNuvem && !CupomAbertoEmOutroPDV()) SincronizeDadosExportados();
    if (!QFile::exists(CaminhoDados(QStringLiteral("PRODUTOS.DAT")))) return;
    const QString anterior = principal.moduloAtivo();
    const auto atividade = [&principal, anterior](bool emAndamento) {
        principal.MostreModuloAtivo(emAndamento ? QStringLiteral("Atualização automática") : anterior);
    };
    AtualizeCadastrosPorMarcador(atividade);
    AtualizeEstoquePorMarcador(atividade);
    if (chequesDevolvidos) AtualizeChequesPorMarcador(atividade);
}

void AbraListaCaixas(TfrmMain& principal) {
    // A closing killed after its shift was closed, or an export that failed, still owes the back
    // office its file: the list finishes it each time it is shown.
    ConcluaExportacoesPendentes();
    ConsumaMarcadoresAtualizacao(principal, true);
    const bool nova = !TfrmCaixas_Abertos_List::instancia();
    TfrmCaixas_Abertos_List* lista = TfrmCaixas_Abertos_List::CarregueListaCaixasAbertos(principal.areaModulos());
    if (!nova) return;
    // Wired before anything that may wait on events (the gauge's link): a key pressed on the shown
    // list then already opens its entry.
    lista->aoFecharForma = [&principal] { AtualizePainelDepois(principal); };
    // The list's keys open the main menu's entries of the same captions.
    lista->logica().aoExecutarMenu = [&principal](const QString& entrada) {
        // "I": the cheque printing, when the station fills its customers' cheques.
        if (entrada == QString::fromUtf8("Impressão de cheque") && ImpressaoChequesHabilitada()) {
            ExibaImpressaoCheque();
            return true;
        }
        QAction* acao = principal.acao(entrada);
        if (acao) acao->trigger();
        return acao != nullptr;
    };
    // While the list is up it takes the function keys: the side panel says what they do there.
    AtualizePainelTeclas(principal);
    ConecteMedidorListaCaixas();
}

void AbraCadastroCaixas(TfrmMain&) { TfrmCaixas_CAD::Execute(); }

void AbraNovoCaixa(TfrmMain&) {
    EtapasAberturaEstacao etapas;
    if (TfrmCaixas_Abertos::Execute(etapas) == 1 && ListaCaixasAbertos::instancia()) {
        ConcluaExportacoesPendentes();
        ListaCaixasAbertos::instancia()->CarregueListaCaixasAbertos();
    }
}

void AbraOutrosLancamentos(TfrmMain&) {
    const ListaCaixasAbertos* lista = ListaCaixasAbertos::instancia();
    if (!lista || lista->selecionada() < 0) {
        MostreMensagem(QString::fromUtf8("Selecione um caixa válido!"));
        return;
    }
    // From the list the menu also takes cheques received outside a sale into the shift.
    TfrmVendas_Movimento_Caixa_Select::Execute(0, lista->linhas()[lista->selecionada()].Turno,
                                               EntradasMovimentosCaixaDaEstacao(true));
}

void AbraColetaValores(TfrmMain&) {
    int32_t turno = frmMain().CaixaAtual;
    const ListaCaixasAbertos* lista = ListaCaixasAbertos::instancia();
    if (turno <= 0 && lista && lista->selecionada() >= 0) turno = lista->linhas()[lista->selecionada()].Turno;
    TfrmSangria_Coleta::Execute(turno);
}

void AbraFechamentoCaixa(TfrmMain& principal) {
    if (TfrmVendas_Fechamento_Caixa::instancia()) {
        TfrmVendas_Fechamento_Caixa::instancia()->raise();
        return;
    }
    const ListaCaixasAbertos* lista = ListaCaixasAbertos::instancia();
    if (!lista || lista->selecionada() < 0) {
        MostreMensagem(QString::fromUtf8("Selecione um caixa válido!"));
        return;
    }
    std::unique_ptr<FechamentoCaixa> fechamento = IniciarFechamentoCaixa(lista->linhas()[lista->selecionada()].Turno);
    if (!fechamento) return;
    if (TfrmCaixas_Abertos_List::instancia()) TfrmCaixas_Abertos_List::instancia()->close();
    TfrmVendas_Fechamento_Caixa* forma = TfrmVendas_Fechamento_Caixa::Exiba(std::move(fechamento), principal.areaModulos());
    // The closing takes F4 and F5: the side panel says so while it is up.
    forma->aoFecharForma = [&principal] { AtualizePainelDepois(principal); };
    AtualizePainelDepois(principal);
}

void AbraResumoCaixa(TfrmMain&) {
    const ListaCaixasAbertos* lista = ListaCaixasAbertos::instancia();
    if (!lista || lista->selecionada() < 0) {
        MostreMensagem(QString::fromUtf8("Selecione um caixa válido!"));
        return;
    }
    const auto& linha = lista->linhas()[lista->selecionada()];
    TfrmCaixa_Resumo::Execute(linha.Turno, linha.Caixa, linha.Responsavel);
}

void AbraAfericao(TfrmMain&) {
    const ListaCaixasAbertos* lista = ListaCaixasAbertos::instancia();
    if (!lista || lista->selecionada() < 0) {
        MostreMensagem(QString::fromUtf8("Selecione um caixa válido!"));
        return;
    }
    if (frmMain().ModoSimplesConsulta(true)) return;
    const int32_t turno = lista->linhas()[lista->selecionada()].Turno;
    RegCaixaTotal t;
    if (LeiaCaixaTotal(turno, t) && !CaixaPermitidoNoTerminal(t.leia<"CAIXA">())) {
        MostreMensagem(QString::fromUtf8("Acesso não permitido ao caixa selecionado!"));
        return;
    }
    if (configCaixa().LancamentoAfericaoProtegidoPorSenha &&
        TfrmSenha_Func::PecaLogin(QString::fromUtf8("Senha para lançamento de aferição")) <= 0)
        return;
    TfrmVendas_Afericao::Execute(turno);
}

void AbraCancelamentoUltimoCupom(TfrmMain&) {
    if (frmMain().ModoSimplesConsulta(true) || !CanceleUltimoCupom(false, 0)) return;
    // Every cancelled document is justified: noted as pending first, so that a justification
    // left unfinished is asked again (an electronic one was, before its cancellation).
    RegCupom ultimo;
    if (!frmMain().ModoDFe() && LerUltimoCupomDaCopia(ultimo, frmMain().NumeroPDV) && ultimo.leia<"CANCELADO">())
        RegistreCancelamentoPendente(ultimo.chave(), -1, true);
}

void AbraValeFrete(TfrmMain&) {
    const ListaCaixasAbertos* lista = ListaCaixasAbertos::instancia();
    TfrmVendas_ValeFrete::Execute(lista && lista->selecionada() >= 0 ? lista->linhas()[lista->selecionada()].Turno : 0);
}

void AbraEncerrantes(TfrmMain&) {
    const ListaCaixasAbertos* lista = ListaCaixasAbertos::instancia();
    if (!lista || lista->selecionada() < 0) {
        MostreMensagem(QString::fromUtf8("Selecione um caixa válido!"));
        return;
    }
    TfrmVendas_Bicos_Status::Execute(lista->linhas()[lista->selecionada()].Turno);
}

void InicieCaixaPrograma(TfrmMain& principal) {
    InicieCaixa();
    InstaleCosturasCaixa();
    InstaleCosturasFechamentoCaixa(principal);
}

void InstaleCosturasCaixa() {
    ServicosCaixa& s = servicosCaixa();
    s.EscolhaCliente = [](const QString& texto) { return EscolhaCliente(texto); };
    InstaleTrocaValores();
}
