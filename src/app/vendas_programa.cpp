#include "app/vendas_programa.h"
#include "app/instalacao_costuras.h"
#include "pdvserver/tcp/servidor_tcp.h"
#include "customers/frota/requisicoes_frota.h"
#include "fiscal/comandos/leitura_encerrantes.h"
#include "fiscal/menufiscal/estoque_dia.h"
#include "customers/opcoes/opcoes_clientes_retaguarda.h"
#include "server/links/comm.h"

#include "app/caixa_programa.h"
#include "app/frmmain.h"
#include "app/nfe_venda.h"
#include "cash/caixas.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "cash/forms/frmcaixas_abertos_list.h"
#include "cash/forms/frmvendas_movimento_caixa_select.h"
#include "cash/forms/frmvendas_operador.h"
#include "cash/forms/frmvendas_selecaocaixa.h"
#include "cash/lancamentos.h"
#include "cash/lista_caixas.h"
#include "cash/servicos_caixa.h"
#include "cheques/arquivo_cheques.h"
#include "cheques/consulta_cheque.h"
#include "cheques/pesquisa_cheques.h"
#include "cash/turno_venda.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/mensagens.h"
#include "coupon/abertura_cupom.h"
#include "app/cancelamento_dfe_programa.h"
#include "coupon/cancelamento_cupom.h"
#include "coupon/comprovantes_venda.h"
#include "coupon/cupom_sql.h"
#include "coupon/estado_cupom.h"
#include "coupon/descontos_venda.h"
#include "coupon/opn.h"
#include "coupon/produtos_cartao.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "coupon/grava_cupom.h"
#include "coupon/recuperacao_cupom.h"
#include "coupon/rodape_cupom.h"
#include "coupon/tela_vendas_cupom.h"
#include "coupon/venda_aberta.h"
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
#include "customers/registry/clientes.h"
#include "customers/registry/placas_clientes.h"
#include "data/frmsql.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "dfe/fila/venda_dfe.h"
#include "payment/preco_especial_forma.h"
#include "registry/produtos/produtos.h"
#include "payment/carteira/carteira_digital.h"
#include "payment/comprovante_formas_pagamento.h"
#include "payment/pendentes_pos.h"
#include "dfe/formularios/listagem_dfe.h"
#include "dfe/formularios/reimpressao_dfe.h"
#include "dfe/nfe/emissao_nf_cupons.h"
#include "payment/desconto_acrescimo.h"
#include "payment/pagamento.h"
#include "payment/tef/tef_dedicada.h"
#include "sales/seried/pagamento_serie_d.h"
#include "payment/vales/recebimento_vales.h"
#include "closing/relatorio/relatorio_caixa.h"
#include "payment/convenio/cartao_convenio.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include <QDir>
#include "payment/troco/relacionamento_troco.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/aviso_falta_bd_automacao.h"
#include "pumps/comandos_automacao.h"
#include "pumps/consumidor_abastecimento.h"
#include "pumps/lista_abastecimentos.h"
#include "pumps/cupom_abastecimentos.h"
#include "sales/cancelamento_cupom_dialogo.h"
#include "sales/cliente/consumidor_cupom.h"
#include "sales/cliente/identificacao_cliente.h"
#include "sales/ficha_venda.h"
#include "common/valores.h"
#include "common/config_ini.h"
#include "payment/tef/tef_dedicada.h"
#include "sales/config_vendas.h"
#include "sales/frmvendas_main.h"
#include "server/links/painel_dfe.h"
#include "server/backoffice/cliente_arquivo.h"
#include "sales/touch/menu_touch.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"
#include "sales/turno_vendas.h"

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

// Account mode: the sale on the screen saved as the account the touch menu identified (a new
// one when none was).
int64_t SalveContaDaTela(TelaVendas& tela) {
    ContaPreVenda conta;
    if (TfrmVendas_Main* forma = frmVendas_Main(); forma && forma->menuTouch()) {
        conta.chave = forma->menuTouch()->pnDAV_Numero;
        conta.identificacao = forma->menuTouch()->pnDAV_ID;
    }
    conta.vendedor = tela.codigoPemuVendedorItem();
    conta.caixa = tela.caixa();
    conta.subTotal = tela.SubTotal();
    const ListaItens& lista = tela.lista();
    for (const RegCupomProduto& item : tela.documento().itens()) {
        ItemContaPreVenda i;
        i.item = item;
        if (const int linha = lista.linhaDoItem(item.leia<"NUMERO_ITEM">()); linha > 0) {
            i.caracteristica = lista.celula(ColunaLista::Caracteristicas, linha);
            i.impressaoCozinha = Valor::deInteiro(lista.celula(ColunaLista::ImpressaoCozinha, linha).toLongLong());
            i.origem = lista.celula(ColunaLista::MesaOrigem, linha).toLongLong();
        }
        conta.itens << i;
    }
    return PREVENDA_SaveToDisk(conta);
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

EtapasFechamento EtapasFechamentoDaTela(TelaVendas& tela) {
    // What the payment stage decided, for the steps after the store.
    auto pagamento = std::make_shared<ResultadoPagamento>();
    EtapasFechamento e;
    e.pagamento = [&tela, pagamento] {
        ContextoPagamento c = ContextoDaTela(tela, tela.documento());
        c.dataCaixa = tela.situacaoCaixa(tela.caixa()).dataAbertura;
        c.descricaoCaixa = tela.turno().DescricaoCaixa;
        c.responsavelCodigo = QString::number(tela.turno().Responsavel.Codigo);
        c.responsavelNome = tela.turno().Responsavel.Nome;
        c.responsavelIndice = tela.turno().Responsavel.Indice;
        // An automatic emission, or a closing's complementary sale, is paid in full in cash by the
        // screen itself.
        c.emissaoAutomatica = tela.EmissaoAutomaticaEmAndamento || tela.FechamentoAutomaticoDinheiro;
        // A sale on a fleet account is registered with the back office before the coupon closes.
        c.novaContaCorrente = opcoesContaCorrente().NovaContaCorrente;
        c.painelConsumidorFrota = tela.AssociadoFrota > 0;
        c.contingenciaAutorizada = tela.APrazoContingenciaAutorizada;
        c.modalidade = tela.PreferenciaFormaPgto;
        c.notaPrazoObrigatoria = tela.NotaPrazoObrigatoria;
        c.servicos.registreValeFrota = [&tela](Valor total, QStringList& resposta) {
            VendaFrota venda;
            venda.turno = tela.turno().Chave;
            venda.telaAberta = true;
            venda.associado = tela.AssociadoFrota;
            venda.dadosFrota = tela.DadosFrota;
            venda.numeroDocumento = tela.PDV_CupomNumero();
            venda.placa = tela.Placa();
            venda.km = TextoToInteiro(tela.Odometro());
            RequisicoesFrota requisicoes(TCOMM::instancia(), venda.turno);
            return requisicoes.RegistreValeClienteFrota(venda, resposta, total);
        };
        c.servicos.consumoAutorizado = [&tela] { return ChaveFrotaSim(tela.DadosFrota, QStringLiteral("CONSUMO.AUTORIZADO")); };
        c.servicos.limiteConsumoDisponivel = [&tela] {
            return ValorChaveFrota(tela.DadosFrota, QStringLiteral("CONSUMO.LIMITE_DISPONIVEL"));
        };
        if (tela.ClienteSelected) {
            const RegCliente& cliente = tela.ClienteVenda;
            c.cliente.tipo = cliente.leia<"TIPO">();
            c.cliente.bloqueado = cliente.leia<"SITUACAO">() != 0;
            c.cliente.limiteCredito = cliente.leia<"LIMITE">();
            c.cliente.saldo = cliente.leia<"SALDO">();
            c.cliente.comPrecosEspeciais = tela.Cliente_VendaDeItemComPrecoEspecial;
        }
        // The payment lines reach the open document's rows before the printer closes the coupon.
        c.servicos.graveCabecalhoAberto = [&tela](const RegCupom& cabecalho) {
            RegCupom h = cabecalho;
            h.grave<"DESCACRES">(tela.DescAcres());
            // A closing finished by the recovery has no screen to take the customer from.
            GraveClienteDaTela(h, tela);
            PassoFechamento("cabecalho aberto");
            const bool gravado = GraveCabecalhoAberto(h, tela.contextoSQL());
            PassoFechamento("cabecalho aberto gravado");
            return gravado;
        };
        c.servicos.rodapeCupom = [&tela](bool vendaVale, Valor numeroSerieD, const QStringList& convenios) {
            DadosRodapeCupom d;
            // The member signs the debt of the sale's first agreement card under the coupon.
            if (!convenios.isEmpty()) LinhasComprovanteConvenio(convenios.first(), d.comprovanteConvenio, LarguraRelatorioCaixa());
            d.caixa = tela.turno().DescricaoCaixa;
            d.vendedorNome = tela.NomeOperador.isEmpty() ? tela.turno().Operador.Nome : tela.NomeOperador;
            d.preVendas = tela.ReturnDAVsDoCupom(false);
            d.temItensDAV = !d.preVendas.isEmpty();
            return ReturnMensagemRodapeCupom(&tela, d, vendaVale, numeroSerieD);
        };
        if (tela.FormaPagamentoDefinida > 0) c.formaPagamentoDefinida = tela.FormaPagamentoDefinida;
        // An automatic coupon in a form other than cash is paid in full in that form, with nobody to confirm it.
        if (tela.FechamentoAutomaticoDinheiro && tela.FormaPagamentoDefinida > 0 && !tela.ModoVendaPOS)
            c.documentoQuitadoSemParar = true;
        if (tela.ModoVendaPOS) {
            c.consultaDadosConsumidor = false;
            c.documentoQuitadoPOS = true;
            c.pagamentosPOS_Formas = tela.PagamentosPOS_Formas;
            c.pagamentosPOS_Valores = tela.PagamentosPOS_Valores;
            c.pagamentosPOS_NSU = tela.PagamentosPOS_NSU;
        }
        c.servicos.identifiqueConsumidor = [&tela] { tela.ConsumidorCupomID = IdentifiqueConsumidorCupom(); };
        c.servicos.abastecimentoRecebidoFora = &AbastecimentoRecebidoFora;
        c.servicos.dadosConsumidorAbastecimento = [&tela] {
            return listaAbastecimentos() && TragaDadosConsumidorAbastecimento(tela);
        };
        c.servicos.informeConvenio = [](int32_t convenio, Valor valor, QString& texto) {
            return ExecuteCartaoConvenio(convenio, 0, valor, texto);
        };
        // The payment-form discounts change the items and the screen's subtotal as forms are chosen.
        DescontoFormasPagamento& formas = descontoFormasPagamento();
        formas.exibaItem = [&tela](const RegCupomProduto& item, int linha) { tela.AjusteItemDescontado(item, linha); };
        formas.regrasCliente = [](int32_t cliente) { return ReturnParametroCliente(cliente); };
        formas.formaPredefinida = c.formaPagamentoDefinida;
        c.servicos.aplicarDescontoFormas = [&tela](const QList<int32_t>& codigos, int32_t cliente) {
            descontoFormasPagamento().AplicarDescontoFormasPagamento(tela.documento(), codigos, cliente);
        };
        c.servicos.removerDescontoFormas = [&tela] {
            descontoFormasPagamento().RemoverDescontoFormasPagamento(tela.documento());
        };
        c.servicos.registreDescontoFormasECF = [] { return descontoFormasPagamento().RegistreDescontoFormasPagamentoECF(); };
        c.servicos.subTotal = [&tela] { return tela.SubTotal(); };
        // The discount at closing spread over the items shows on the screen's lines.
        c.servicos.exibaItem = [&tela](const RegCupomProduto& item) {
            tela.AjusteItemDescontado(item, tela.lista().linhaDoItem(item.leia<"NUMERO_ITEM">()));
        };
        // The payment forms' price groups price the items again by the sale's own rule engine.
        c.precoEspecialFormas = LeiaOpcaoPrecoEspecialFormas();
        c.servicos.precoEspecialItem = [](const TabelaPrecoEspecial& tabela, const RegCupomProduto& item, Valor& preco) {
            RegProduto produto;
            if (!ReturnProdutoMain_ByIndex(item.leia<"PRODUTO_COD">(), produto)) return false;
            bool prazo = true;
            return TelaVendas::ReturnPrecoEspecial(tabela, produto, item.leia<"PRECO_VENDA">(), preco, prazo);
        };
        c.servicos.trateRetornoECF = [&tela](const QString& status) {
            PassoFechamento("ecf");
            return ECF_TrateRetorno(status, &tela);
        };
        if (tela.modoSerieD()) {
            tela.DiaMovimentoSerieD = ReturnDiaSerialHoje();
            const ResultadoSerieD nota = ExibaPagamentoSerieD(c);
            *pagamento = nota.pagamento;
            if (pagamento->resultado == 1) {
                const auto& d = nota.consumidor;
                tela.AssumaNotaSerieD(nota.numeroNota, nota.diaNota, pagamento->vendedorCodigo, d.registrado,
                                      d.cliente, d.nome, d.documento, d.placa, d.odometro);
            }
            return pagamento->resultado;
        }
        *pagamento = ExibaTelaPagamento(c);
        tela.DadosCartao.clear();
        if (pagamento->resultado == 1) {
            for (const LinhaPagamento& l : pagamento->linhas) tela.DadosCartao << l.dadosCartao;
            // A seller typed at the payment is the sale's: the store and the pre-sales' settlement read it.
            tela.AssumaVendedorPagamento(pagamento->vendedorCodigo, pagamento->vendedorIndice);
        }
        if (pagamento->resultado != 1 && pagamento->descontoRateado) tela.ShowCupomSubTotal();
        return pagamento->resultado;
    };
    e.descontosPromocionais = [&tela] {
        const EstadoMain& m = frmMain();
        if (!m.IntegracaoScannTechAtiva || !m.ModoSAT() || tela.ClienteSelected || !consultaPromocoes()) return;
        const DescontosPromocionais r = ApliqueRespostaPromocoes(
            tela.documento(), consultaPromocoes()(ChaveDocumentoAberto()),
            [&tela](const RegCupomProduto& item, int linha) { tela.AjusteItemDescontado(item, linha); });
        if (r.total.bruto() > 0)
            MostreMensagem(QStringLiteral("Você economizou R$ ") + ValorToTextoMilhar(2, r.total));
    };
    e.exibaItem = [&tela](const RegCupomProduto& item, int linha) { tela.AjusteItemDescontado(item, linha); };
    e.descontoAcrescimo = [&tela] {
        tela.DescontoAcrescimo = Valor();
        const int modo = configVendas().DescontoAcrescimoFimCupom;
        if (tela.EmissaoAutomaticaEmAndamento || modo == 0 || (modo == 1 && !tela.ClienteSelected)) return true;
        Valor v;
        if (!PecaDescontoAcrescimo(tela.SubTotal(), v)) return false;
        tela.DescontoAcrescimo = v;
        return true;
    };
    e.fechandoCupom = [&tela](bool fechando) { tela.FechandoCupom = fechando; };
    e.dadosAposVenda = [&tela, pagamento] {
        DadosAposVenda d;
        for (int k = 0; k < int(pagamento->linhas.size()); ++k) {
            const LinhaPagamento& l = pagamento->linhas[size_t(k)];
            if (l.formaPg < 0) continue;
            if (!l.dadosCheque.isEmpty())
                d.cheques << ChequeDaVenda{k + 1, l.formaPg, tela.caixa(), std::max(0, pagamento->vendedorIndice),
                                           l.dataDeposito, l.dadosCheque};
            // The card line's code is the authorisation its transaction gave.
            if (k < 4) d.cartoes[size_t(k)] = CamposTextoCartao(l.dadosCartao).value(1).trimmed();
        }
        d.valorDadosAdicionais = pagamento->trocoValeDinheiro;
        d.preVendas = tela.ReturnDAVsDoCupom(true);
        d.preVendasAtivas = tela.ReturnDAVsDoCupom(false);
        d.orcamentos = tela.ListeOrcamentosHabilisDaVenda();
        return d;
    };
    e.confirmeCartoes = [pagamento](int32_t) {
        if (CaminhoCartao* caminho = caminhoCartao(); caminho && !pagamento->transacoes.isEmpty())
            caminho->finalize(pagamento->documentoCartao);
    };
    e.recupereTEF = [] { RecupereTEFPendentes(); };
    // The fuelings sold in the coupon are settled with it; those not settled stay marked for this
    // till and the next start settles them.
    e.baixeAbastecimentos = [&tela](int32_t chave) {
        const auto& liquide = servicosVendas().LiquideAbastecimentos;
        return !liquide || liquide(chave, tela.CodigosAutomacaoCupom());
    };
    e.relacionamentoTroco = [](int32_t chave) { AbraRelacionamentoTroco(chave); };
    e.comprovantes = [&tela, pagamento](int32_t chave) {
        // The purchase vouchers taken belong to the stored coupon now: their receipt is printed and
        // the sale's note of them ends.
        if (!pagamento->comprovanteVales.isEmpty()) {
            const QString arquivo = caminho(frmMain().PastaTemp, QStringLiteral("RECEBCV.TXT"));
            QDir().mkpath(frmMain().PastaTemp);
            if (GraveArquivoTexto(arquivo, pagamento->comprovanteVales.join(QStringLiteral("\r\n"))))
                TfrmShowMemo_ECF::MostreRelatorioArquivo(arquivo, QStringLiteral("RECEBIMENTO DE VALE-COMPRA.TXT"),
                                                         QStringLiteral("Comprovante de recebimento de vale-compra"), true);
            pagamento->comprovanteVales.clear();
        }
        ApagueRecebimentoValesVenda();
        ApaguePedidosCarteiraDaVenda(IdentificadorVendaAberta());
        // A coupon left to the handheld terminals waits in their list until its receipts come.
        if (RegCupom cupom; LerCupomMainPorIndexField(chave, cupom)) RegistreCupomPendentePOS(cupom);
        if (!pagamento->convenios.isEmpty()) {
            GraveConvenioCupom(chave, pagamento->convenios);
            pagamento->convenios.clear();
        }
        if (tela.modoSerieD() || tela.modoNFe()) return;
        RegCupom c;
        if (LerCupomMainPorIndexField(chave, c)) ImprimaComprovanteFormasPagamento(chave, c.leia<"TOTAL">());
    };
    e.prepareNovaVenda = [&tela] { tela.PrepareNovaVenda(); };
    // A closing that only finished an earlier issue's store knows its document by the coupon.
    e.exibaInfoDFe = [&tela](const QString& idSolicitacao, const RegCupom& cabecalho) {
        int32_t id = TextoToInteiro(idSolicitacao);
        if (id <= 0) id = DFe_RetorneIDAutorizadoDoCupom(cabecalho.chave());
        tela.ExibaInfoDFe(QString::number(id), cabecalho);
    };
    e.salveContaCliente = [&tela] { return SalveContaDaTela(tela); };
    if (frmMain().ModoDFe()) {
        // The queue's outcome kept for the confirmation and the receipt of the same closing.
        auto vendaDFe = std::make_shared<DocumentoDaVendaDFe>();
        e.documentoEletronico = [vendaDFe, &tela](int32_t chave) {
            *vendaDFe = DFe_EmitaDocumentoDaVenda(chave, tela.emissaoAutomaticaFechamento());
            DocumentoEletronicoVenda d;
            using Desfecho = DocumentoEletronicoVenda::Desfecho;
            d.desfecho = vendaDFe->emitido ? Desfecho::Emitido : vendaDFe->denegado ? Desfecho::Denegado : Desfecho::NaoEmitido;
            d.id = vendaDFe->id;
            d.status = vendaDFe->status;
            d.numero = vendaDFe->numero;
            return d;
        };
        e.confirmeDocumentoEletronico = [vendaDFe](int32_t chave, const DocumentoEletronicoVenda&) {
            return DFe_ConfirmeDocumentoDaVenda(chave, *vendaDFe);
        };
        e.desistaDocumentoEletronico = [](const DocumentoEletronicoVenda&) {
            NFeNFCe_EmProcessamento_NaoConfirmacao(false);
        };
        e.comprovanteDocumentoEletronico = [vendaDFe](const DocumentoEletronicoVenda&) {
            DFe_ImprimaDocumentoDaVenda(*vendaDFe);
        };
        if (tela.modoNFe()) InstaleEtapasNFeDaVenda(tela, e);
    }
    return e;
}

void AbraVendas(TfrmMain& principal) {
    // A document this station queued and never confirmed is settled before any sale.
    // The temporary coupons its earlier sales left are deleted then.
    if (frmMain().ModoDFe() && NFeNFCe_EmProcessamento_NaoConfirmacao(true)) DFE_SQL_DeleteRegistroCupomTemporarioDoPDV();
    // The rows of a sale still on the sales screen are that sale's, not a crash's leftover.
    if (TfrmVendas_Main* tela = frmVendas_Main();
        tela && !tela->logica().fechada() && tela->logica().documento().BUFFER_CupomFiscalAberto()) {
        tela->raise();
        tela->activateWindow();
        return;
    }
    // A sale a crash left open is settled before the registers are listed; one put back on its
    // sales screen is finished there.
    DocumentoEmMemoria documento;
    ServicosRecuperacao servicos;
    servicos.recupereTEF = [] { RecupereTEFPendentes(); };
    servicos.ponhaNaTela = &ponhaCupomNaTela;
    servicos.documentoEletronicoPendente = [] { return DFe_LeiaTerceiraPerna() > 0; };
    const DesfechoRecuperacao desfecho = RecupereCupomAberto(documento, servicos);
    if (desfecho == DesfechoRecuperacao::NaTela) {
        principal.MostreModuloAtivo(QStringLiteral("Cupom Fiscal (Recuperado)"));
        return;
    }
    RegCupom cancelado;
    if (desfecho == DesfechoRecuperacao::Cancelado && LerUltimoCupomDaCopia(cancelado, frmMain().NumeroPDV) &&
        cancelado.leia<"CANCELADO">()) {
        // The operator hears what the printer cancelled, and justifies it as every cancellation.
        MostreInformacao(QString::fromUtf8("ATENÇÃO\r\rO cupom fiscal ") + QString::number(cancelado.leia<"NUMERO_COO">()) +
                         QString::fromUtf8(" deixado aberto no ECF foi CANCELADO na recuperação (R$ ") +
                         ValorToTextoMilhar(2, cancelado.leia<"TOTAL">()) +
                         QString::fromUtf8(").\rInforme o motivo do cancelamento."));
        RegistreCancelamentoPendente(cancelado.chave(), -1, true);
    }
    AbraListaCaixas(principal);
}

void InstaleRegistrosAposVenda() {
    // The customers area moves a balance only when its own setting keeps balances.
    estadoCupom().ControleSaldoClientes = true;
    instaleAtualizacaoSaldoCliente(AtualizeSaldoCliente);
    instaleCancelamentoChequesCupom([](int32_t chave) {
        CanceleChequesDoLancamento(chave);
        CanceleChequesPorChave(chave);
    });
    instaleRegistroChequesVenda([](int32_t chave, const QVector<ChequeDaVenda>& cheques) {
        QList<ChequePagamento> lista;
        for (const ChequeDaVenda& c : cheques)
            lista << ChequePagamento{c.linha, c.texto, {c.caixa, chave, c.formaPg, c.recebidoPor, c.dataDeposito}};
        GraveChequesDaVenda(lista);
    });
    // The credit-sale receipt names the customer as the registry has it.
    instaleExtrasComprovantePrazo([](const RegCupom& cupom) {
        ExtrasComprovantePrazo x;
        RegCliente cliente;
        if (ReturnCliente_ByIndex(cliente, cupom.leia<"CLIENTE_COD">())) {
            x.nomeCliente = cliente.leia<"NOME">();
            x.razaoSocial = cliente.leia<"RAZAOSOCIAL">();
            x.endereco = FormateEnderecoCliente(cliente);
        }
        return x;
    });
    // The pre-sales a coupon sold are settled by it, once: the closing's note carries them.
    instaleBaixaPreVendasCupom([](const RegCupom& cupom, const DadosAposVenda& d) {
        if (!d.preVendas.isEmpty() && FichasDisponiveis() && PREVENDA_RegistreBaixaPV(cupom, d.preVendas, d.preVendasAtivas))
            TfrmVendas_FichaConsumo::AtualizeFichas();
        HABILIS_BaixeOrcamentosDoCupom(cupom, d.orcamentos);
    });
    instaleReaberturaFichasCupom([](int32_t chave) {
        if (!FichasDisponiveis()) return;
        QString identificacao;
        if (ReabraFichaDoCupom(chave, identificacao) <= 0) return;
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("CANCELAMENTO DE VENDA"),
                                         QStringLiteral("Com o cancelamento desta venda, a MESA/COMANDA \"") + identificacao +
                                             QStringLiteral("\" foi reaberta com todos os consumos originalmente "
                                                            "registrados!"),
                                         bdOk, mrOk, 0, 0, 0);
        TfrmVendas_FichaConsumo::AtualizeFichas();
    });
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

void InicieVendasPrograma(TfrmMain& principal) {
    InstaleRegistrosAposVenda();
    instaleConsultaSituacaoCaixa(&SituacaoCaixaDeVenda);
    instaleCancelamentoLancamentoCupom(&CanceleLancamentoVenda);
    DFe_InstaleLeituraPainel();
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
    instaleCancelamentoDocumentoEletronico([](const RegCupom& cupom, bool automatico) {
        return CanceleDocumentoEletronicoJustificado(cupom.chave(), automatico);
    });

    // The closing of an electronic-document till hands the differences it marked to a sales screen
    // on the shift, which sells them and closes; the closing goes on only when all were sold.
    servicosFechamento().EmitaVendasComplementares = [](int32_t turno) {
        return ComTelaVendasDoTurno(turno, 0, [](TelaVendas& t) { return t.StartAUTOMACAOTimer() ? 1 : 0; }) == 1;
    };
    // On a fiscal printer the closing's differences and shortages are coupons of its own, rung up
    // the same way.
    servicosFechamento().EmitaCuponsDiferencaEncerrantes = [](int32_t turno, const QStringList& linhas) {
        return ComTelaVendasDoTurno(turno, 1, [&linhas](TelaVendas& t) {
            return t.EA_EmitaCuponsDiferencaEncerrantes(linhas, true);
        });
    };
    servicosFechamento().EmitaCupomEstoqueDigitado = [](int32_t turno, const QStringList& linhas) {
        if (linhas.isEmpty()) return 0;
        return ComTelaVendasDoTurno(turno, 1, [&linhas](TelaVendas& t) { return t.EA_EmitaCupomEstoquesDigitados(linhas); });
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
    c.ClienteTelaVendas = [] {
        const TelaVendas* tela = telaVendas();
        return tela && tela->clienteIdentificado() ? tela->clienteCodigoPemu() : 0;
    };
    c.CupomAbertoNoTerminal = [] {
        TfrmVendas_Main* tela = frmVendas_Main();
        return (tela && tela->logica().documento().BUFFER_CupomFiscalAberto()) || CupomAbertoExiste();
    };

    ServicosVendas& v = servicosVendas();
    v.SelecaoCaixa = [&principal] { AbraListaCaixas(principal); };
    v.EscolhaCaixaVenda = [] { TfrmVendas_SelecaoCaixa::Execute(); };
    v.MovimentosCaixa = [](int32_t turno) { TfrmVendas_Movimento_Caixa_Select::Execute(1, turno); };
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
    c.EmissaoNF = v.EmissaoNF;
    v.CarregueQRCodeDFe = &DFe_CarregueQRCode;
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
        if (!tela || !CanceleCupomForcado(tela, tela->documento())) return false;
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
            cancelado = CanceleCupomAberto(tela, tela->documento(), false);
            if (cancelado) {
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
    // The seller typed in the code field before the items (by his employee code).
    servicosVendas().IdentifiqueVendedorPeloCodigo = &FuncionarioPorCodigo;
    // The help panel's back-office light: the till's TCP server listens.
    servicosVendas().ServidorTCPAtivo = [] {
        const TfrmTCP* servidor = TfrmTCP::instancia();
        return servidor && servidor->porta() != 0;
    };
}
