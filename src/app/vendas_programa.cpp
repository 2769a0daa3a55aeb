#include "app/vendas_programa.h"
#include "partners/cashback/ciclo_beblue.h"
#include "partners/cashback/opcoes_beblue.h"
#include "partners/cashback/tabelas_beblue.h"
#include "partners/cupons/usos_cupons.h"
#include "partners/exports/exportacao_terceiros.h"
#include "partners/orcamentos/orcamentos_habilis.h"
#include "partners/orcamentos/trocas_oleo.h"
#include "customers/gravacao_cupom_estacao.h"
#include "app/instalacao_costuras.h"
#include "fiscal/comandos/leitura_encerrantes.h"
#include "pumps/tanks/encerrante_mecanico.h"
#include "pumps/tanks/medicao_fechamento.h"
#include "common/parada.h"
#include "fiscal/menufiscal/estoque_dia.h"

#include "app/caixa_programa.h"
#include "exchange/copia_standalone.h"
#include "exchange/sincronia_exportacao.h"
#include "app/frmmain.h"
#include "cash/caixas.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "closing/servicos_fechamento.h"
#include "closing/caixas/frmcaixas_abertos_list.h"
#include "closing/caixas/frmvendas_movimento_caixa_select.h"
#include "cash/forms/frmvendas_operador.h"
#include "cash/forms/frmvendas_selecaocaixa.h"
#include "cash/lancamentos.h"
#include "cash/lista_caixas.h"
#include "cash/servicos_caixa.h"
#include "cheques/consulta_cheque.h"
#include "cheques/pesquisa_cheques.h"
#include "cash/turno_venda.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/mensagens.h"
#include "coupon/abertura_cupom.h"
#include "coupon/cancelamento_cupom.h"
#include "coupon/comprovantes_venda.h"
#include "coupon/cupom_sql.h"
#include "coupon/estado_cupom.h"
#include "coupon/opn.h"
#include "coupon/produtos_cartao.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "coupon/grava_cupom.h"
#include "venda/cancelamento_venda.h"
#include "venda/etapas_tela_vendas.h"
#include "venda/documento_deixado_dfe.h"
#include "venda/recuperacao_venda.h"
#include "venda/reducao_z_automatica.h"
#include "coupon/tela_vendas_cupom.h"
#include "coupon/venda_aberta.h"
#include "payment/carteira/carteira_digital.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/baixa_prevenda.h"
#include "customers/fichas/conta_prevenda.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "customers/fichas/tela_fichas.h"
#include "customers/fichas/travas_fichas.h"
#include "customers/forms/frmvendas_fichaconsumo.h"
#include "food/extrato_conta.h"
#include "food/food_cfg.h"
#include "food/transferencia_mesa.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/placas_clientes.h"
#include "data/frmsql.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "dfe/fila/venda_dfe.h"
#include "registry/produtos/produtos.h"
#include "dfe/formularios/listagem_dfe.h"
#include "dfe/formularios/reimpressao_dfe.h"
#include "dfe/nfe/emissao_nf_cupons.h"
#include "payment/pagamento.h"
#include "payment/tef/tef_dedicada.h"
#include "closing/relatorio/relatorio_caixa.h"
#include "common/caminhos.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/aviso_falta_bd_automacao.h"
#include "pumps/comandos_automacao.h"
#include "pumps/cupom_abastecimentos.h"
#include "sales/cancelamento_cupom_dialogo.h"
#include "sales/cliente/identificacao_cliente.h"
#include "sales/ficha_venda.h"
#include "common/valores.h"
#include "common/config_ini.h"
#include "payment/tef/tef_dedicada.h"
#include "sales/config_vendas.h"
#include "sales/frmvendas_main.h"
#include "server/links/painel_dfe.h"
#include "data/servidor_arquivo/cliente_arquivo.h"
#include "sales/touch/menu_touch.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"
#include "sales/turno_vendas.h"

#include <QCoreApplication>
#include <functional>
#include <memory>

namespace {

void atualize(TelaVendas& tela) {
    if (tela.aoMudar) tela.aoMudar();
}

// The document a crash left open, on a sales screen opened on its own shift as the register
// list opens one; false, after the warning, when the shift, its register or its responsible
// employee cannot be read.
bool ponhaCupomNaTela(const RegCupom& cabecalho, const QVector<RegCupomProduto>& itens) {
    RegCaixaTotal turno;
    if (!CaixaTotalAberto(cabecalho.leia<"COD_CAIXA">(), turno) || turno.leia<"DELETED">()) {
        AviseFalhaRecuperacao(FalhaRecuperacao::Turno);
        return false;
    }
    RegCaixa caixa;
    if (!LeiaRegCaixa(turno.leia<"CAIXA">(), caixa)) {
        AviseFalhaRecuperacao(FalhaRecuperacao::Caixa);
        return false;
    }
    FuncionarioCaixa responsavel;
    if (!cadastrosCaixa().funcionarioPorIndice(turno.leia<"RESPONSAVEL">(), responsavel)) {
        AviseFalhaRecuperacao(FalhaRecuperacao::Responsavel);
        return false;
    }
    if (TfrmCaixas_Abertos_List* lista = TfrmCaixas_Abertos_List::instancia()) lista->close();
    EntregueTurnoATelaVendas(turno, caixa.leia<"DESCRICAO">(), responsavel, 0);
    TfrmVendas_Main* tela = frmVendas_Main();
    if (!tela || tela->logica().fechada() || tela->logica().caixa() != turno.leia<"INDEXFIELD">()) return false;
    tela->logica().ExibaCupomRecuperado(cabecalho, itens, LeiaCodigosAutomacaoAbertos());
    tela->atualize();
    return true;
}

// The cashback partner's sale of a cancelled open document is cancelled there too, as many times
// as the operator asks; given up, it stays for the partner to drop.
void CanceleCashbackDocumentoAberto() {
    if (!CashbackLigado()) return;
    DocumentoCashback& d = documentoCashback();
    for (;;) {
        try {
            CanceleVendaBeBlue(d.venda ? &*d.venda : nullptr);
            // Its row under the open document's key is done with too.
            if (d.venda && !d.venda->saleId.isEmpty()) AtualizeStatusTransacaoBeBlue(d.venda->saleId, -1, StatusPemuCanceladaPDV);
            break;
        } catch (const ErroSistema& e) {
            const int r = TfrmMyTimerDialog::MostreDialogo(
                QString::fromLatin1(TituloBeBlue),
                QStringLiteral("Falha ao cancelar venda no servidor da BeBlue\r\r") + e.mensagem() +
                    QStringLiteral("\r\rDeseja tentar novamente?"),
                BotoesDialogo(bdSim | bdNao), mrNo, 0, 0, 0);
            if (r == mrYes) continue;
            if (d.venda) d.venda->status = QStringLiteral("CANCELLED");
            break;
        }
    }
    BeBlue_NovaVenda();
}

// Account mode, F2: the account being taken is given up. An account still without items goes;
// the sale on the screen goes either way and the accounts this till held are free again.
bool CanceleContaDaTela(TelaVendas& tela) {
    MenuTouchVendas* touch = frmVendas_Main() ? frmVendas_Main()->menuTouch() : nullptr;
    const int64_t chave = touch ? touch->pnDAV_Numero : 0;
    if (chave <= 0) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Nenhuma CONTA-CLIENTE foi iniciada para ser cancelada!"));
        return false;
    }
    DocumentoVenda& buffer = tela.documento();
    PREVENDA_DeleteSeVazia(chave, buffer.itens().isEmpty());
    if (OPN_DeleteCupom(&buffer)) buffer.BUFFER_LimpeProdutos();
    else OPN_DeleteCupomProdutos(&buffer);
    OPN_DeleteCodigosQEVO();
    tela.PrepareNovaVenda();
    touch->pnDAV_Numero = 0;
    touch->pnDAV_ID.clear();
    if (FichasDisponiveis()) DesbloqueieFichasDoPDV();
    TfrmVendas_FichaConsumo::AtualizeFichas();
    return true;
}

}  // namespace

QString MensagemVendaGravadaNaRecuperacao(const RegCupom& gravado) {
    const QString total = ValorToTextoMilhar(2, gravado.leia<"TOTAL">());
    const QString numero = QString::number(gravado.leia<"NUMERO_COO">());
    if (frmMain().PortaECF > 0 || !frmMain().ModoDFe())
        return QStringLiteral("ATENÇÃO\r\rO cupom fiscal ") + numero +
               QStringLiteral(" deixado aberto no ECF foi GRAVADO na recuperação (R$ ") + total + QStringLiteral(").");
    return QStringLiteral("ATENÇÃO\r\rA venda deixada aberta foi GRAVADA na recuperação com o documento fiscal nº ") + numero +
           QStringLiteral(" (R$ ") + total + QStringLiteral(").");
}

void AbraVendas(TfrmMain& principal) {
    // The rows of a sale still on the sales screen are that sale's, not a crash's leftover.
    TfrmVendas_Main* tela = frmVendas_Main();
    const bool vendaNaTela = tela && !tela->logica().fechada() && tela->logica().documento().BUFFER_CupomFiscalAberto();
    // A SAT CF-e, an NF-e or an NFC-e issued for the open sale before the till stopped is the sale's: its
    // store is finished below; one the sale cannot be finished with is cancelled where it was
    // issued first, and the sale then ends cancelled below. One whose outcome (or cancellation)
    // is not known yet keeps the sale and its temporary coupon for the next entry.
    using Deixado = DocumentoDeixadoDFe::Situacao;
    const DocumentoDeixadoDFe deixado = vendaNaTela ? DocumentoDeixadoDFe() : AssumaDocumentoDeixadoDFe();
    if (deixado.situacao == Deixado::Pendente || deixado.situacao == Deixado::Erro) {
        SystemLogAviso(!deixado.aviso.isEmpty()
                           ? deixado.aviso
                           : QStringLiteral("RECUPERANDO CUPOM: O documento eletrônico da venda deixada aberta ainda não "
                                            "teve sua situação confirmada pelo servidor! Ela será verificada na próxima "
                                            "entrada em vendas."));
        AbraListaCaixas(principal);
        return;
    }
    // A document this station queued and never confirmed is settled before any sale.
    // The temporary coupons its earlier sales left are deleted then.
    if (frmMain().ModoDFe() && NFeNFCe_EmProcessamento_NaoConfirmacao(true)) DFE_SQL_DeleteRegistroCupomTemporarioDoPDV();
    if (vendaNaTela) {
        tela->raise();
        tela->activateWindow();
        return;
    }
    // A cancelling of the last coupon stopped half-way is finished (or, when the printer never
    // cancelled, dropped) before anything else is sold.
    ConcluaCancelamentoInterrompido();
    // A sale a crash left open is settled before the registers are listed; one put back on its
    // sales screen is finished there.
    DocumentoEmMemoria documento;
    ServicosRecuperacao servicos;
    servicos.recupereTEF = [] { RecupereTEFPendentes(); };
    servicos.ponhaNaTela = &ponhaCupomNaTela;
    servicos.documentoEletronicoPendente = [] { return DFe_LeiaTerceiraPerna() > 0; };
    RegCupom guardado;
    const DesfechoRecuperacao desfecho = RecupereCupomAberto(documento, servicos, &guardado);
    // The wallet orders no sale will take any more are asked about and undone: a sale the stop
    // left is over unless it went back to the screen or waits for a later attempt.
    AcertePedidosCarteiraDeixados(IdentificadorVendaAberta(),
                                  desfecho != DesfechoRecuperacao::NaTela && desfecho != DesfechoRecuperacao::Mantido);
    // The fueling coupons whose use a stop left without its answer are asked about at their services.
    AcerteUsosCuponsDeixados();
    if (desfecho == DesfechoRecuperacao::NaTela) {
        principal.MostreModuloAtivo(QStringLiteral("Cupom Fiscal (Recuperado)"));
        return;
    }
    if (deixado.situacao == Deixado::Assumido && desfecho == DesfechoRecuperacao::Armazenado) {
        MostreInformacao(AvisoDocumentoDeixadoGravado(deixado));
        ImprimaDocumentoDeixadoDFe(deixado);
    }
    // A sale whose store the recovery finished: the operator hears it was kept.
    RegCupom gravado;
    if (desfecho == DesfechoRecuperacao::Armazenado && deixado.situacao != Deixado::Assumido && guardado.chave() > 0 &&
        LerCupomMainPorIndexField(guardado.chave(), gravado) && !gravado.leia<"CANCELADO">())
        MostreInformacao(MensagemVendaGravadaNaRecuperacao(gravado));
    // A document cancelled where it was issued for a sale no longer open: the operator is told.
    if (deixado.situacao == Deixado::Cancelado && deixado.semVenda) MostreInformacao(AvisoDocumentoDeixadoCancelado(deixado));
    // Refused for good: the document stays valid without a sale, and the entry goes on.
    if (deixado.situacao == Deixado::Recusado) MostreInformacao(AvisoDocumentoDeixadoRecusado(deixado));
    // The coupon the recovery stored cancelled, read by its key: at the start the printer's serial,
    // which the last coupon of the till is looked for by, is not known yet.
    RegCupom cancelado;
    if (desfecho == DesfechoRecuperacao::Cancelado && guardado.chave() > 0 &&
        LerCupomMainPorIndexField(guardado.chave(), cancelado) && cancelado.leia<"CANCELADO">()) {
        // The operator hears what was cancelled, and justifies it as every cancellation. An
        // electronic-document till cancelled a sale no document was issued for, or one whose
        // document it cancelled where it was issued.
        const QString total = ValorToTextoMilhar(2, cancelado.leia<"TOTAL">());
        MostreInformacao(deixado.situacao == Deixado::Cancelado && !deixado.semVenda ? AvisoDocumentoDeixadoCancelado(deixado)
                         : frmMain().PortaECF > 0 || !frmMain().ModoDFe()
                             ? QString::fromUtf8("ATENÇÃO\r\rO cupom fiscal ") +
                                   QString::number(cancelado.leia<"NUMERO_COO">()) +
                                   QString::fromUtf8(" deixado aberto no ECF foi CANCELADO na recuperação (R$ ") + total +
                                   QString::fromUtf8(").\rInforme o motivo do cancelamento.")
                             : QString::fromUtf8("ATENÇÃO\r\rA venda deixada aberta, sem documento fiscal eletrônico "
                                                 "emitido, foi CANCELADA na recuperação (R$ ") +
                                   total + QString::fromUtf8(").\rInforme o motivo do cancelamento."));
        RegistreCancelamentoPendente(cancelado.chave(), -1, true);
    }
    AbraListaCaixas(principal);
}

void InstaleRegistrosAposVenda() {
    // The customers area moves a balance only when its own setting keeps balances.
    estadoCupom().ControleSaldoClientes = true;
    // F3/F4 of the tab screen: the account's statement of the food mode.
    servicosTelaFichas().MonteExtratoConta = MonteExtratoConta;
    servicosTelaFichas().RegistreConferenciaImpressa = [](int64_t conta) { RegistreConferenciaImpressa(conta); };
    // "+" and Del of the tab screen: the food mode's item transfer and the comanda's cancellation
    // in the shift the sales screen sells in.
    servicosTelaFichas().TransfiraMesa = [](int64_t chave) {
        ExibaTransferencia(chave, configVendas().PermitirVendaFracionadaUnidade);
    };
    servicosTelaFichas().ExibaContaNaTela = [](const QString& identificacao, int64_t chave) {
        MenuTouchVendas* touch = frmVendas_Main() ? frmVendas_Main()->menuTouch() : nullptr;
        if (!touch) return;
        touch->pnDAV_Numero = chave;
        touch->pnDAV_ID = identificacao;
        touch->pnPREVENDA_Altura = 20;
        FoodCFG().ContaAtualEhMesa = FoodCFG().TipoDaMesaComanda(identificacao) == u"MESA";
    };
    servicosTelaFichas().CanceleFichaConsumo = [](const QString& identificacao, const QString& total) {
        TfrmVendas_Main* tela = frmVendas_Main();
        CanceleComanda(identificacao, total, tela ? tela->logica().caixa() : 0);
    };
}

// Runs `emita` on a sales screen opened on the shift and closes the screen; `semTela` when the
// shift or the screen cannot be had.
static int ComTelaVendasDoTurno(int32_t turno, int semTela, const std::function<int(TelaVendas&)>& emita) {
    RegCaixaTotal linha;
    RegCaixa caixa;
    FuncionarioCaixa responsavel;
    if (!CaixaTotalAberto(turno, linha) || !LeiaRegCaixa(linha.leia<"CAIXA">(), caixa) ||
        !cadastrosCaixa().funcionarioPorIndice(linha.leia<"RESPONSAVEL">(), responsavel))
        return semTela;
    EntregueTurnoATelaVendas(linha, caixa.leia<"DESCRICAO">(), responsavel, 0);
    TfrmVendas_Main* tela = frmVendas_Main();
    if (!tela || tela->logica().fechada() || tela->logica().caixa() != turno) return semTela;
    const int resultado = emita(tela->logica());
    tela->logica().FecheTela();
    tela->close();
    return resultado;
}

void InstaleCosturasFechamentoCaixa(TfrmMain& principal) {
    ServicosFechamento& f = servicosFechamento();
    // The closing of an electronic-document till hands the differences it marked to a sales screen
    // on the shift, which sells them and closes; the closing goes on only when all were sold.
    f.EmitaVendasComplementares = [](int32_t turno) {
        return ComTelaVendasDoTurno(turno, 0, [](TelaVendas& t) { return t.StartAUTOMACAOTimer() ? 1 : 0; }) == 1;
    };
    // On a fiscal printer the closing's differences and shortages are coupons of its own, rung up
    // the same way.
    f.EmitaCuponsDiferencaEncerrantes = [](int32_t turno, const QStringList& linhas) {
        return ComTelaVendasDoTurno(turno, 1, [&linhas](TelaVendas& t) {
            return t.EA_EmitaCuponsDiferencaEncerrantes(linhas, true);
        });
    };
    f.EmitaCupomEstoqueDigitado = [](int32_t turno, const QStringList& linhas) {
        if (linhas.isEmpty()) return 0;
        return ComTelaVendasDoTurno(turno, 1, [&linhas](TelaVendas& t) { return t.EA_EmitaCupomEstoquesDigitados(linhas); });
    };
    // The tanks measured by the gauge or by dipstick, and the distributor's totalizer entry (pumps).
    // The outside systems' export is not in this version: the closing says so where it reaches it.
    f.MedicaoTanques = &MedicaoTanquesFechamento;
    f.RegistreEncerrantesMecanicos = &TfrmEncerranteMecanico_Varnel::RegistreEncerrantesMecanicos;
    // Leaving the closing: the open registers list again.
    f.VolteMenuVendas = [&principal] { AbraListaCaixas(principal); };
    f.FinalizeSistema = [] {
        SoliciteParada();
        // Then the main loop ends, as on a stop the system asks for.
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    };
}

void InicieVendasPrograma(TfrmMain& principal) {
    InstaleRegistrosAposVenda();
    // The spooler's state on the sales screen's document panel, while there is a sales screen.
    instalePainelVendasDFe([](const PainelDFe& painel) {
        if (TfrmVendas_Main* tela = frmVendas_Main()) tela->MostrePainelDFe(painel);
    });
    // The links' notices on the sales screen, while there is one.
    instalePainelEsperaServidor([](bool mostrar, const QString& texto) {
        if (TfrmVendas_Main* tela = frmVendas_Main()) tela->MostreEsperaServidor(mostrar, texto);
    });
    // A card transaction of the open sale asks for its products.
    servicosTEFDedicada().produtosDocumento = [] {
        QStringList linhas;
        if (TelaVendas* tela = telaVendas()) TEF_ReturnListaProdutosVendidos(tela->documento(), linhas);
        return linhas;
    };
    servicosTEFDedicada().combustiveisVendidos = [](int decimais) {
        QString texto;
        if (TelaVendas* tela = telaVendas()) TEF_CartoesCombustivel_ReturnProdutosVendidos(tela->documento(), decimais, texto);
        return texto;
    };


    // The open registers list's automatic coupon: the chosen fuelings on a sales screen of the
    // selected shift, closed in cash.
    servicosFinalizados().CaixaSelecionado = [] {
        const ListaCaixasAbertos* l = ListaCaixasAbertos::instancia();
        return l && l->selecionada() >= 0 && l->selecionada() < l->linhas().size() ? l->linhas()[l->selecionada()].Turno : 0;
    };
    servicosFinalizados().EmitaCupomAbastecimento = [](int32_t turno, int32_t forma, bool, const QString& codigos) {
        return ComTelaVendasDoTurno(turno, 1, [&](TelaVendas& t) { return EA_EmitaCupomAbastecimento(t, forma, codigos); });
    };

    ServicosCaixa& c = servicosCaixa();
    // A fiscal printer that does not answer at the screen's start ends the program.
    c.AbraTelaVendas = [&principal](const RegCaixaTotal& turno, const QString& descricaoCaixa,
                                    const FuncionarioCaixa& responsavel, const FuncionarioCaixa& operador,
                                    int32_t vendedor) {
        // A position the back office left counts the stock the new shift will sell from.
        ConsumaMarcadoresAtualizacao(principal);
        // A food till on another machine's database keeps its stand-alone copy current.
        SincronizeArquivosLocaisComServidor();
        AviseFaltaBDAutomacao();
        // The module learns the till's current data again before the sales screen reads the pumps.
        if (frmMain().Config.LeituraBombasAtiva) {
            QString versao;
            Qevo_AddDir(versao);
        }
        // Justifications left unfinished are asked before the first sale.
        ProcesseCancelamentosPendentes(-1);
        ResultadoAbertura resultado = ResultadoAbertura::Pronta;
        AbraTelaVendas(TurnoDeVenda(turno, descricaoCaixa, responsavel, operador, vendedor), &principal, &resultado);
        if (resultado == ResultadoAbertura::EncerrarPrograma) principal.close();
        // A remaining volume the last Z kept for after it is sold on this screen's register.
        else if (TelaVendas* tela = telaVendas(); tela && resultado == ResultadoAbertura::Pronta && !frmMain().ModoDFe()) {
            VerifiqueEstoqueDoDia();
            AviseVolumeRemanescente(tela->turno().Chave);
        }
    };
    c.CupomAbertoNoTerminal = [] {
        TfrmVendas_Main* tela = frmVendas_Main();
        return (tela && tela->logica().documento().BUFFER_CupomFiscalAberto()) || CupomAbertoExiste();
    };

    ServicosVendas& v = servicosVendas();
    v.SelecaoCaixa = [&principal] { AbraListaCaixas(principal); };
    v.EscolhaCaixaVenda = [] { TfrmVendas_SelecaoCaixa::Execute(); };
    v.MovimentosCaixa = [](int32_t turno) { TfrmVendas_Movimento_Caixa_Select::Execute(1, turno); };
    v.EncerrantesMecanicos = [](int32_t turno) { TfrmEncerranteMecanico_Varnel::RegistreEncerrantesMecanicos(turno); };
    // F8: through the dedicated TEF when the station consults so, through the back office with
    // its advanced control, else in the returned-cheque base.
    v.ConsultaCheque = [] {
        QStringList config;
        CarregueConfigINI(config);
        const QString tef = LeiaINI(QStringLiteral("Modulo de Vendas - Consulta e Impressão de Cheques"),
                                    QStringLiteral("TeleCheque_HabilitarConsultaViaTEFDedicada"), config);
        if (!tef.isEmpty() && !tef.startsWith(u'N') && !tef.startsWith(u'F')) {
            const Valor valor = InformeValorConsultaCheque();
            QString comprovante, controle;
            if (valor.bruto() > 0) TfrmTEFDedicada_Main::RealizeConsultaCheque(comprovante, controle, valor);
        } else if (LeiaOpcaoControleAvancadoCheques()) {
            ConsulteChequeLivre();
        } else {
            ExibaPesquisaCheques({});
        }
    };
    v.IdentifiqueOperador = [](const TurnoVenda& turno) {
        int32_t indice = 0;
        QString nome;
        return TfrmVendas_Operador::Execute(turno.Chave, indice, nome) > 0 ? indice : 0;
    };
    v.PecaLogin = [](const QString& titulo) { return int32_t(TfrmSenha_Func::PecaLogin(titulo)); };
    v.PecaAcessoOpcao = [](int16_t opcao, const QString& titulo) {
        return int32_t(TfrmSenha_Func::PecaAcessoOpcao(titulo, opcao));
    };
    v.AbrirCalculadora = [] { TfrmMain::AbrirCalculadora(); };
    // The document list lends the sales screen's shift, its password check and its cancellation.
    const auto servicosListagem = [] {
        ServicosListagemDFe s;
        TelaVendas* tela = telaVendas();
        if (!tela) return s;
        s.turno = tela->turno().Chave;
        s.CaixaIndisponivel = [] {
            TelaVendas* t = telaVendas();
            return !t || t->CaixaIndisponivel(true);
        };
        s.SenhaResponsavel = [codigo = tela->turno().Responsavel.Codigo] {
            return TfrmSenha_Func::PecaSenhaFuncionario(codigo);
        };
        s.CanceleCupom = [](int32_t cupom) {
            CanceleUltimoCupom(false, cupom);
            if (TelaVendas* t = telaVendas()) atualize(*t);
        };
        return s;
    };
    v.ListaDocumentos = [servicosListagem] { ExibaUltimosDocumentos(1, servicosListagem()); };
    v.UltimosDocumentos = [servicosListagem] { ExibaUltimosDocumentos(0, servicosListagem()); };
    v.EmissaoNF = [](int32_t cupom) { AbraEmissaoNF(cupom); };
    v.ReimpressaoDFe = [] {
        const int32_t id = TfrmSQL::DFePendenteDaEstacao();
        if (id <= 0) MostreInformacao(QStringLiteral("Nenhum documento eletrônico foi emitido por este PDV."));
        else ExibaReimpressaoDFe(id, 0, true);
    };
    v.IdentifiqueCliente = [] {
        if (TelaVendas* tela = telaVendas()) {
            IdentifiqueClienteNaVenda(*tela);
            atualize(*tela);
        }
    };
    v.FichasConsumo = [] {
        TelaVendas* tela = telaVendas();
        if (!tela) return;
        if (TfrmVendas_FichaConsumo::instancia()) TfrmVendas_FichaConsumo::FecheFichaConsumo();
        else TfrmVendas_FichaConsumo::ExibaFichasConsumo(frmVendas_Main(), VendaFichaDaTela(*tela));
    };
    // The Z reduction a printer made by itself, looked for at a sale's first item: the sale's
    // workflow above the pumps and the Z register.
    v.ReducaoZAutomatica = [] { return ProcesseReducaoZAutomatica(ServicosReducaoZAutomaticaDaEstacao()); };
    v.FecheCupom = [] {
        TelaVendas* tela = telaVendas();
        if (!tela) return false;
        const bool fechado = FecheCupom(tela, tela->documento(), EtapasFechamentoDaTela(*tela));
        atualize(*tela);
        TfrmVendas_FichaConsumo::AtualizeFichas();
        return fechado;
    };
    v.CanceleCupomForcado = [] {
        TelaVendas* tela = telaVendas();
        if (!tela || !CanceleCupomForcado(EtapasGravacaoCupomDaEstacao(), tela, tela->documento())) return false;
        tela->PrepareNovaVenda();
        atualize(*tela);
        return true;
    };
    v.CanceleCupom = [] {
        TelaVendas* tela = telaVendas();
        if (!tela) return false;
        if (tela->modoContaCliente()) return CanceleContaDaTela(*tela);
        bool cancelado;
        if (tela->documento().BUFFER_CupomFiscalAberto()) {
            const QList<int64_t> orcamentos = tela->ListeOrcamentosHabilisDaVenda();
            cancelado = CanceleCupomAberto(EtapasGravacaoCupomDaEstacao(), tela, tela->documento(), false);
            if (cancelado) {
                // The quotes and oil-change orders of the sale are free for any till again, and the
                // stored cancelled coupon goes to the outside management system.
                for (int64_t orcamento : orcamentos) DesbloqueieOrcamento(orcamento);
                if (frmMain().Config.OleoAtivo) unRegistreVendaTemporariaTO(frmMain().NumeroPDV);
                if (RegCupom cancelada; LerUltimoCupomDaCopia(cancelada, frmMain().NumeroPDV) && cancelada.leia<"CANCELADO">())
                    TfrmExportacaoDeDadosSistemaTerceiro::ExporteCupom(cancelada.chave());
                CanceleCashbackDocumentoAberto();
                tela->PrepareNovaVenda();
                // The tabs this till held for the cancelled sale are free again.
                if (FichasDisponiveis()) DesbloqueieFichasDoPDV();
                TfrmVendas_FichaConsumo::AtualizeFichas();
            }
        } else {
            // An electronic document's age and justification come before its cancellation.
            cancelado = CanceleUltimoCupom(false, 0);
        }
        atualize(*tela);
        // Every cancelled document is justified: noted as pending first, so that a
        // justification left unfinished is asked again (an electronic one was already).
        RegCupom ultimo;
        if (cancelado && !frmMain().ModoDFe() && LerUltimoCupomDaCopia(ultimo, frmMain().NumeroPDV) &&
            ultimo.leia<"CANCELADO">())
            RegistreCancelamentoPendente(ultimo.chave(), -1, true);
        return cancelado;
    };
}

// The sales hooks no module above fills while it starts.
void InstaleCosturasVendas() {
    // Between sales the clock takes the exports the back office left in the exchange folder.
    servicosVendas().SincronizeDadosExportados = [] { SincronizeEntreVendas(); };
}
