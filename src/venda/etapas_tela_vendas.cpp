#include "venda/etapas_tela_vendas.h"
#include "venda/fechamento_venda.h"
#include "venda/promocoes_venda.h"

#include "cash/relatorio/leitura_turno.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/opcoes_retaguarda.h"
#include "common/valores.h"
#include "coupon/abertura_cupom.h"
#include "coupon/cupom_sql.h"
#include "coupon/descontos_venda.h"
#include "coupon/grava_cupom.h"
#include "coupon/opn.h"
#include "coupon/rodape_cupom.h"
#include "coupon/venda_aberta.h"
#include "customers/fichas/conta_prevenda.h"
#include "data/bd.h"
#include "customers/frota/requisicoes_frota.h"
#include "customers/opcoes/opcoes_clientes_retaguarda.h"
#include "registry/clientes/clientes.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/modelo_dfe.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "dfe/fila/venda_dfe.h"
#include "payment/carteira/carteira_digital.h"
#include "payment/comprovante_formas_pagamento.h"
#include "payment/convenio/cartao_convenio.h"
#include "payment/desconto_acrescimo.h"
#include "payment/pagamento.h"
#include "partners/correntista/venda_correntista.h"
#include "payment/pendentes_pos.h"
#include "payment/preco_especial_forma.h"
#include "payment/troco/relacionamento_troco.h"
#include "payment/vales/recebimento_vales.h"
#include "pumps/consumidor_abastecimento.h"
#include "pumps/lista_abastecimentos.h"
#include "pumps/venda_abastecimentos.h"
#include "registry/produtos/produtos.h"
#include "coupon/estado_cupom.h"
#include "reports/forms/frmmediaconsumo.h"
#include "sales/cliente/consumidor_cupom.h"
#include "sales/cliente/historico_placa.h"
#include "sales/config_vendas.h"
#include "sales/frmvendas_main.h"
#include "sales/seried/pagamento_serie_d.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"
#include "sales/touch/menu_touch.h"
#include "server/links/comm.h"
#include "venda/nfe_venda.h"

#include <QDir>
#include <QTableWidget>

#include <memory>
#include <optional>

namespace {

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

}  // namespace

EtapasFechamento EtapasFechamentoDaTela(TelaVendas& tela) {
    // What the payment stage decided, for the steps after the store.
    auto pagamento = std::make_shared<ResultadoPagamento>();
    // The general options as the payment read them: the receipts' step of the same sale takes
    // them from here rather than from the disk again.
    auto opcoesGerais = std::make_shared<std::optional<QStringList>>();
    EtapasFechamento e;
    e.pagamento = [&tela, pagamento, opcoesGerais] {
        ContextoPagamento c = ContextoDaTela(tela, tela.documento());
        // The shift's opening date, as the screen got it with the shift: read again only when it
        // was not given.
        c.dataCaixa = !tela.turno().DataAbertura.isEmpty() ? tela.turno().DataAbertura
                                                            : tela.situacaoCaixa(tela.caixa()).dataAbertura;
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
        c.servicos.identifiqueClienteCorrentista = [&tela](int32_t indice, const QString& placa, const QString& odometro) {
            return tela.IdentifiqueClienteCartaoDistribuidora(indice, placa, odometro, true);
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
            bool gravado = GraveCabecalhoAberto(h, tela.contextoSQL());
            // The station's server stopped answering: the payment waits for it in sight and is
            // recorded then, before the printer closes the coupon.
            while (!gravado && BD().ServidorPerdido() && EspereServidorNoFechamento(h))
                gravado = GraveCabecalhoAberto(h, tela.contextoSQL());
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
            // A food till's coupon names the table's conference report.
            d.modoFood = frmMain().ModoFood;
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
        formas.formaPredefinida = c.formaPagamentoDefinida;
        c.servicos.aplicarDescontoFormas = [&tela](const QList<int32_t>& codigos, int32_t cliente) {
            DescontoFormasPagamento& d = descontoFormasPagamento();
            // The customer's own rules, as the registry keeps them.
            const QString regrasDoCliente = cliente > 0 && !d.regras.isEmpty() ? ReturnParametroCliente(cliente) : QString();
            d.AplicarDescontoFormasPagamento(tela.documento(), codigos, cliente, regrasDoCliente);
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
        *opcoesGerais = LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU"));
        c.precoEspecialFormas = LeiaOpcaoPrecoEspecialFormas(**opcoesGerais);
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
        tela.DadosDistribuidora.clear();
        if (pagamento->resultado == 1) {
            for (const LinhaPagamento& l : pagamento->linhas) {
                tela.DadosCartao << l.dadosCartao;
                tela.DadosDistribuidora << (EhDadosCartaoDistribuidora(l.dadosParceiro) ? l.dadosParceiro : QString());
            }
            // A seller typed at the payment is the sale's: the store and the pre-sales' settlement read it.
            tela.AssumaVendedorPagamento(pagamento->vendedorCodigo, pagamento->vendedorIndice);
        }
        if (pagamento->resultado != 1 && pagamento->descontoRateado) tela.ShowCupomSubTotal();
        // Given up: the closing puts the items back as they were before the promotions.
        if (pagamento->resultado != 1) EsquecaDescontosPromocionais();
        return pagamento->resultado;
    };
    e.descontosPromocionais = [&tela] { ApliqueDescontosPromocionais(tela); };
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
        d.trocasOleo = tela.ListeTrocasOleoDaVenda();
        return d;
    };
    e.confirmeCartoes = [pagamento](int32_t) {
        if (CaminhoCartao* caminho = caminhoCartao(); caminho && !pagamento->transacoes.isEmpty())
            caminho->finalize(pagamento->documentoCartao);
    };
    e.recupereTEF = [] { RecupereTEFPendentes(); };
    // The fuelings sold in the coupon are settled with it; those not settled stay marked for this
    // till and the next start settles them.
    e.baixeAbastecimentos = [&tela](int32_t chave) { return LiquideAbastecimentosCupom(chave, tela.CodigosAutomacaoCupom()); };
    e.relacionamentoTroco = [](int32_t chave) { AbraRelacionamentoTroco(chave); };
    e.comprovantes = [&tela, pagamento, opcoesGerais](const RegCupom& gravadoNoFechamento) {
        const int32_t chave = gravadoNoFechamento.chave();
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
        // Its wallet order stands with it; another the sale left (the customer paid it late, or
        // was not heard) is undone now, while the customer is at the counter.
        const int32_t venda = IdentificadorVendaAberta();
        AcertePedidosCarteiraAposVenda(venda);
        // The stored coupon, read once and only for a step that needs it.
        std::optional<RegCupom> gravado;
        bool lido = false;
        const auto cupomGravado = [&]() -> const RegCupom* {
            if (!lido) {
                lido = true;
                if (RegCupom c; LerCupomMainPorIndexField(chave, c)) gravado = c;
            }
            return gravado ? &*gravado : nullptr;
        };
        // A coupon left to the handheld terminals waits in their list until its receipts come: its
        // forms, key and till are the stored header's as the store left it.
        // A store tried again had no payment stage: its options are read now.
        const QStringList opcoes =
            opcoesGerais->has_value() ? **opcoesGerais : LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU"));
        opcoesGerais->reset();
        RegistreCupomPendentePOS(LeiaOpcoesPendentesPOS(opcoes), gravadoNoFechamento);
        if (!pagamento->convenios.isEmpty()) {
            GraveConvenioCupom(chave, pagamento->convenios);
            pagamento->convenios.clear();
        }
        if (tela.modoSerieD()) {
            // The hand-written note is stored with no printer: the operator hears it was.
            if (const RegCupom* nota = cupomGravado())
                tela.AviseUsuario(QStringLiteral("Nota fiscal série D nº ") +
                                  QString::number(nota->leia<"NUMERO_SERIED">() > Valor()
                                                      ? nota->leia<"NUMERO_SERIED">().parteInteira()
                                                      : int64_t(nota->leia<"NUMERO_COO">())) +
                                  QStringLiteral(" REGISTRADA (R$ ") + ValorToTextoMilhar(2, nota->leia<"TOTAL">()) +
                                  QStringLiteral(")."));
            return;
        }
        if (tela.modoNFe()) return;
        ImprimaComprovanteFormasPagamento(chave, [&]() -> std::optional<Valor> {
            const RegCupom* c = cupomGravado();
            return c ? std::optional<Valor>(c->leia<"TOTAL">()) : std::nullopt;
        });
    };
    e.mediaConsumo = [](const QString& placa) {
        TfrmVendas_Main* forma = frmVendas_Main();
        if (!ExibirMediaConsumo() || !forma || placa.trimmed() == QLatin1String("-")) return;
        TfrmMediaDeConsumoKmPorL::ShowMediaConsumo(placa, *forma, forma->grade(),
                                                   [](const QString& p, int maximo, QStringList& linhas) {
                                                       return ReturnHistoricoConsumoPlaca(p, maximo, linhas) == HistoricoPlaca::Ok;
                                                   });
    };
    e.prepareNovaVenda = [&tela] { tela.PrepareNovaVendaNoFechamento(); };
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
            tela.AviseUsuario(DFe_DesfechoDaVenda(frmMain().TipoDFe, *vendaDFe));
            DocumentoEletronicoVenda d;
            using Desfecho = DocumentoEletronicoVenda::Desfecho;
            d.desfecho = vendaDFe->emitido ? Desfecho::Emitido : vendaDFe->denegado ? Desfecho::Denegado : Desfecho::NaoEmitido;
            d.id = vendaDFe->id;
            d.status = vendaDFe->status;
            d.numero = vendaDFe->numero;
            return d;
        };
        e.escolhaModeloDocumento = [&tela] {
            EscolhaModeloDFe escolha;
            escolha.clienteIdentificado = tela.clienteIdentificado();
            escolha.clienteNome = tela.clienteNome();
            escolha.clienteCodigo = tela.clienteCodigo();
            escolha.libereEntrada = [] { DesbloqueieTecladoMouse(); };
            escolha.mostreModelo = [&tela] { tela.MostreModeloDFe(); };
            return DFe_SetDefinicaoModeloSelecionado(escolha);
        };
        e.confirmeDocumentoEletronico = [vendaDFe](int32_t chave, const DocumentoEletronicoVenda&) {
            return DFe_ConfirmeDocumentoDaVenda(chave, *vendaDFe);
        };
        e.desistaDocumentoEletronico = [](const DocumentoEletronicoVenda&) {
            NFeNFCe_EmProcessamento_NaoConfirmacao(false);
        };
        e.comprovanteDocumentoEletronico = [vendaDFe](const DocumentoEletronicoVenda&) {
            GraveDescontosPromocionaisEmitidos(vendaDFe->chave);
            DFe_ImprimaDocumentoDaVenda(*vendaDFe);
        };
        if (tela.modoNFe()) InstaleEtapasNFeDaVenda(tela, e);
    }
    return e;
}

bool& ExibirMediaConsumo() {
    static bool exibir = false;
    return exibir;
}

void carregueConfigMediaConsumo(const QStringList& configIni) { ExibirMediaConsumo() = OpcaoVendasLigada(configIni, "OP12_8"); }
