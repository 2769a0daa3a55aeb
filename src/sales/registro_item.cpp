// Registering an item: the sale rules, the item record, its grid row, the document opened when
// none is, the item kept in the open-document buffer and sold on the fiscal printer, the grand
// total and the subtotal, and the entry fields cleared for the next item. Every refusal leaves
// the document as it was and the fields filled for correction.
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/abertura_cupom.h"
#include "coupon/cupom_sql.h"
#include "coupon/estado_cupom.h"
#include "coupon/grande_total.h"
#include "coupon/opn.h"
#include "coupon/reserva_documento_aberto.h"
#include "customers/gravacao_cupom_estacao.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "food/food_cfg.h"
#include "printers/impfiscal.h"
#include "printers/tabelas_ecf.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"
#include "registry/produtos/produtos_fiscais.h"
#include "sales/aliquota_ecf.h"
#include "sales/avisos_paf.h"
#include "sales/config_vendas.h"
#include "sales/desconto_item.h"
#include "coupon/ibpt.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"

#include <QTimer>

namespace {

// Below this many litres in the tank the PAF notice warns the operator.
constexpr int64_t EstoqueTanqueMinimoPAF = 1500;

const Valor NaoTributado = Valor::deInteiro(998);
const Valor Isento = Valor::deInteiro(999);
const Valor DiferencaArredondamento = Valor::deBruto(500);  // 0,05

QString nomeTipo(int tipo) {
    switch (tipo) {
    case 0: return QStringLiteral("produtos");
    case 1: return QStringLiteral("combustíveis");
    case 2: return QStringLiteral("serviços");
    default: return {};
    }
}

// The FCP rate in force for the item's product (server database), added to its ICMS rate.
Valor aliquotaFCP(const RegCupomProduto& item) {
    if (!frmMain().BDServerConectado) return {};
    // A pure read: in the connection's shared read transaction.
    return AliquotaFCPEmVigor(BD().IB_ConnectionSERVER.transacaoLeitura(), item.leia<"TIPOITEM">(),
                              item.leia<"PRODUTO_CODPEMU">());
}

// The control file of the stock count is free (no till is counting the shop's stock).
bool inventarioLivre() {
    OpcoesTravaRede opcoes;
    opcoes.aguardar = true;
    return TravaRedeLivre(QStringLiteral("150"), opcoes);
}

}  // namespace

bool TelaVendas::InventarioLivre() { return inventarioLivre(); }

// The item's row of the open-document buffer, written until it goes; the operator may give up,
// and then the caller takes the item back.
bool TelaVendas::graveItemDocumento(RegCupomProduto& item, bool podeAbandonar, bool somarFCP,
                                    std::optional<Valor> aliquotaFCPLida) {
    const uint16_t numero = item.leia<"NUMERO_ITEM">();
    bool novo = !buffer_.BUFFER_ItemRegistrado(numero, item.leia<"TIPOITEM">());
    // Only an insert reads the rate in its own transaction; a row already there is updated
    // without it, so the rate is read before.
    if (somarFCP && !novo) {
        somarFCP = false;
        const Valor propria = item.leia<"ALIQUOTA_ICMS">();
        if (!frmMain().ModoDFe() && propria.bruto() > 0 && propria != NaoTributado && propria != Isento)
            item.grave<"ALIQUOTA_ICMS">(propria + (aliquotaFCPLida ? *aliquotaFCPLida : aliquotaFCP(item)));
    }
    for (;;) {
        if (somarFCP ? OPN_WriteNovoItemSomandoFCP(buffer_, item, aliquotaFCPLida) : OPN_WriteCupomProdutos(buffer_, item))
            return true;
        // A new item whose row was refused is not in the rows: the next try inserts it again.
        if (novo) buffer_.BUFFER_RemovaItem(numero);
        const int r = TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("ATENÇÃO"),
            QStringLiteral("OPN.ERRO 22\r\rErro ao gravar informações no arquivo temporário de PRODUTOS do CUPOM FISCAL!"
                           "\rTecle ENTER para tentar novamente!"),
            podeAbandonar ? (bdRepetir | bdAbortar) : BotoesDialogo(bdRepetir), mrRetry, 0, 0, 0);
        if (r == mrRetry) continue;
        // A stop of the program, or the operator gave up.
        frmMain().SystemLog("Item " + QString::number(numero) + " não gravado no documento aberto (OPN.ERRO 22)" +
                            (podeAbandonar ? QStringLiteral(": registro abandonado") : QString()));
        return !podeAbandonar;
    }
}

// The item leaves the open document and the grid (the printer refused it, or its row could not
// be written: then only memory holds it).
void TelaVendas::desfacaItem(const RegCupomProduto& item, bool linhaGravada) {
    if (linhaGravada) OPN_DeleteItem(buffer_, item);
    else buffer_.BUFFER_RemovaItem(item.leia<"NUMERO_ITEM">());
    RemovaUltimaLinha();
}

bool TelaVendas::abraDocumento() {
    if (buffer_.BUFFER_CupomFiscalAberto() || CupomAbertoNaTela()) return true;
    if (abraNaImpressoraEmUso()) return true;
    if (!ECF_VerifiqueCupomTravado(EtapasGravacaoCupomDaEstacao(), this, &buffer_)) return false;
    return abraNaImpressoraEmUso();
}

// A coupon opens only on the fiscal printer in use: its serial is read before each opening.
bool TelaVendas::abraNaImpressoraEmUso() {
    limpeTextosParceiro();
    return ConfiraNumeroSerieECF() && AbrirCupom(this, buffer_);
}

TelaVendas::ColunasEntrada TelaVendas::colunasEntrada() const {
    return {QString::number(QEVO_CodigoGravacao_Abastecimento), DescAcresITEM_, QString::number(SequencialKIT_), CodigoPV_,
            FichaReferencia_, FichaDescricao_, OrcamentoHabilis_};
}

void TelaVendas::preenchaLinha(int linha, const RegCupomProduto& item, const RegProduto* produto,
                               const ColunasEntrada& entrada) {
    const bool combustivel = item.leia<"TIPOITEM">() == TipoProduto::Combustivel;
    lista_.definaCor(linha, CorLinha::Branca);
    lista_.defina(ColunaLista::Numero, linha, IntToStrZeros(3, item.leia<"NUMERO_ITEM">()));
    lista_.defina(ColunaLista::Descricao, linha, item.leia<"PRODUTO_DESC">());
    lista_.defina(ColunaLista::Codigo, linha, IntToStrZeros(14, item.leia<"PRODUTO_CODBARRAS">().parteInteira()));
    lista_.defina(ColunaLista::Preco, linha, ValorToTextoMilhar(combustivel ? 3 : 2, item.leia<"PRECO_VENDA">()));
    lista_.defina(ColunaLista::Quantidade, linha, ValorToTexto3Dec(item.leia<"QUANTIDADE">()));
    lista_.defina(ColunaLista::Total, linha, ValorToTexto(item.leia<"TOTAL">()));
    lista_.defina(ColunaLista::Produto, linha, QString::number(item.leia<"PRODUTO_COD">()));
    lista_.defina(ColunaLista::Tipo, linha, QString::number(item.leia<"TIPOITEM">()));
    lista_.defina(ColunaLista::DescricaoProduto, linha, item.leia<"PRODUTO_DESC">());
    lista_.defina(ColunaLista::Unidade, linha, QString::number(item.leia<"PRODUTO_UNMEDIDA">()));
    lista_.defina(ColunaLista::ChaveAutomacao, linha, entrada.chaveAutomacao);
    lista_.defina(ColunaLista::DescontoAcrescimo, linha, entrada.descontoAcrescimo);
    lista_.defina(ColunaLista::Kit, linha, entrada.kit);
    lista_.defina(ColunaLista::PreVenda, linha, entrada.preVenda);
    lista_.defina(ColunaLista::Ficha, linha, entrada.ficha);
    lista_.defina(ColunaLista::NomeFicha, linha, entrada.nomeFicha);
    lista_.defina(ColunaLista::Pedido, linha, entrada.pedido);
    for (int c : {ColunaLista::Tributos, ColunaLista::TributosFederal, ColunaLista::TributosEstadual,
                  ColunaLista::TributosMunicipal, ColunaLista::FonteTributos, ColunaLista::Caracteristicas,
                  ColunaLista::ImpressaoCozinha, ColunaLista::MesaOrigem})
        lista_.defina(c, linha, QString());
    if (!ModoPREVenda && produto) {
        const TributosItem t = IBPT_CalculeTributosItem(*produto, item.leia<"TOTAL">());
        lista_.defina(ColunaLista::Tributos, linha, ValorToTexto(t.Total));
        lista_.defina(ColunaLista::TributosFederal, linha, ValorToTexto(t.Federal));
        lista_.defina(ColunaLista::TributosEstadual, linha, ValorToTexto(t.Estadual));
        lista_.defina(ColunaLista::TributosMunicipal, linha, ValorToTexto(t.Municipal));
        lista_.defina(ColunaLista::FonteTributos, linha, t.Fonte);
    }
    lista_.defina(ColunaLista::ItemPreVenda, linha, frmMain().ModoPV ? QStringLiteral("I") : QString());
    ExibaItemNaLista(item, linha);
    lista_.definaLinhaAtual(linha);
}

bool TelaVendas::AddProduto() {
    if (RegistrandoItem) return false;
    RegistrandoItem = true;
    livreVisto_ = {};
    const bool ok = registreItem();
    RegistrandoItem = false;
    livreVisto_ = {};
    mudou();
    return ok;
}

bool TelaVendas::registreItem() {
    ConfigVendas& cfg = configVendas();
    EstadoMain& e = frmMain();
    if (!cupomVisivel_ || !CheckFields()) return false;
    if (DataHoraInicioCupom.zero()) DataHoraInicioCupom = ReturnSegundosAgora();
    // A Z reduction the printer made by itself since the screen was created ends this sale.
    if (!VerificouReducaoZAutomatica && estadoCupom().RegrasPAF && !ModoSerieD && !ModoNFe && !ModoPREVenda) {
        VerificouReducaoZAutomatica = true;
        const ServicosVendas& s = servicosVendas();
        if (s.ReducaoZAutomatica && s.ReducaoZAutomatica()) return false;
        if (!CheckFields()) return false;
    }

    if (!VendendoItensKIT && texto(CampoVenda::Tipo) == QLatin1String("KIT")) {
        RegistrandoItem = false;
        return AddKITProduto();
    }
    if (!VerifiqueDiaDoCaixa(this, turno_.Chave, DataValida(DataAutomacao_) ? DataToDiaSerial(DataAutomacao_) : 0))
        return false;

    // The item: a fueling by its nozzle, or a product by its barcode.
    const bool abastecimento = TipoBico_.toUpper() == QLatin1String("BICO");
    RegProduto produto;
    RegBico bico;
    Valor codigoBarras;
    if (abastecimento) {
        if (!ReturnBico_ByCodigoVenda(TextoToInteiro(texto(CampoVenda::Cod).mid(6, 10)), bico)) {
            MostreMensagem(QStringLiteral("Não foi possível registrar a venda deste combustível!"));
            return false;
        }
        if (!ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), produto)) {
            MostreMensagem(QStringLiteral("Erro ao ler informações do produto a ser vendido!"));
            return false;
        }
        codigoBarras = produto.leia<"TIPO">() == TipoProduto::Combustivel ? ReturnCodigoBarrasProduto(produto)
                                                                        : produto.leia<"CODIGOBARRA">();
        if (LimiteItensAtingido()) return false;
    } else {
        const int32_t indice = ReturnIndexProduto_ByCodBarra(TextoInteiroToValor(texto(CampoVenda::Cod)));
        if (indice <= 0 || !ReturnProdutoMain_ByIndex(indice, produto)) {
            MostreMensagem(QStringLiteral("Erro ao ler informações do produto a ser vendido!"));
            return false;
        }
        codigoBarras = produto.leia<"CODIGOBARRA">();
    }
    const int tipo = produto.leia<"TIPO">();

    if (e.ModoDFe()) {
        if (!CFOPPermitidoCupomEletronico(ReturnCFOPProduto(produto))) return false;
        DadosFiscaisProduto dados;
        if (!ReturnDadosAuxiliaresProduto(produto, dados)) {
            TfrmMyTimerDialog::MostreAtencao(QStringLiteral(
                "ATENÇÃO\r\rOs dados de CST e ALÍQUOTA de PIS e COFINS NÃO foram encontrados!\r\r1. Verifique se estas "
                "informações constam no cadastro do produto no módulo gerencial. \r2. Realize uma exportação de dados para "
                "sincronizá-las com este PDV."));
            return false;
        }
        if (tipo != TipoProduto::Servico && produto.leia<"CODIGONCM">().bruto() <= 0) {
            MostreErro(QStringLiteral(
                "ATENÇÃO\r\rO código NCM deste produto NÃO foi definido em seu cadastro! \r\rPara emissão de cupons "
                "eletrônicos, o código NCM é obrigatório. Por favor, informe à\radministração a exibição desta mensagem e "
                "solicite que o cadastro seja revisado."));
            return false;
        }
    }
    if (cfg.PermitirVendaDeApenasUmTipoDeProduto && TipoProdutoCupom >= 0 && TipoProdutoCupom != tipo) {
        MostreMensagem("ATENÇÃO! Venda de " + nomeTipo(tipo) + " não permitida!" + "\r" + "Apenas " +
                       nomeTipo(TipoProdutoCupom) + " poderão ser vendidos neste cupom fiscal!");
        return false;
    }
    if (!cfg.PermitirRepeticaoDeProdutoNoCF && buffer_.BUFFER_ProdutoJaRegistrado(uint16_t(tipo), produto.chave())) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Produto já foi registrado neste cupom fiscal!\rRepetição NÃO permitida!"));
        return false;
    }
    if (cfg.BloquearVendaMaisDeUmTipoDeCombustivel && CombustivelCupom > 0 && abastecimento &&
        CombustivelCupom != produto.leia<"CODIGOPEMU">()) {
        TfrmMyTimerDialog::MostreInformacao(
            QStringLiteral("ATENÇÃO\r\rVenda de mais de um tipo de combustível no mesmo cupom fiscal NÃO PERMITIDA!"));
        return false;
    }

    // A discount on this item at its table price, when the item-discount panel is up (Ctrl+D):
    // a shop product by its own limits, a fueling by those of the fuel in the nozzle's tank.
    if (pnDescontoItem_ && (abastecimento || tipo == TipoProduto::Produto)) {
        const int decimais = abastecimento ? 3 : 2;
        const Valor preco = abastecimento ? TextoToValor3Dec(texto(CampoVenda::VendaFinal))
                                          : TextoToValor(texto(CampoVenda::VendaFinal));
        // The quantity as the printer takes it, so the dialog's total is the printer's.
        const Valor quantidade = TextoToValor3Dec(texto(CampoVenda::Qde));
        QString descricao = produto.leia<"DESCRICAO">();
        QString codigo = IntToStrZeros(14, codigoBarras.parteInteira());
        Valor minima = produto.leia<"DESCONTO_QUANTIDADEMININA">(), maximo = produto.leia<"DESCONTO_PERCENTUALMAXIMO">();
        bool oferecer = preco.bruto() > 0 && preco == produto.leia<"VENDAFINAL">();
        if (oferecer && abastecimento) {
            RegCombustivel combustivel;
            oferecer = ReturnCombustivel_ByTanqueLMC(bico.leia<"TanqueLMC">(), combustivel);
            descricao = combustivel.leia<"Descricao">();
            codigo = IntToStrZeros(14, combustivel.leia<"CodigoCombustivel">().parteInteira());
            minima = combustivel.leia<"QuantidadeMinimaDesconto">();
            maximo = combustivel.leia<"PercentualMaximoDesconto">();
        }
        int32_t vendedor = 0;
        Valor precoFinal, total;
        if (oferecer && minima.bruto() > 0 && quantidade >= minima &&
            InformeDescontoItem(abastecimento ? 1 : 0, descricao, codigo, quantidade, preco, maximo, vendedor,
                                precoFinal, total)) {
            // The printer sells at the table price, rounding the item, less the discount: the
            // discount is what takes that amount to the total shown, so both agree to the cent.
            const Valor antigo = ArredondeValor(2, preco.vezes(quantidade));
            definaTexto(CampoVenda::VendaFinal, ValorToTextoMilhar(decimais, precoFinal));
            if (abastecimento) definaTexto(CampoVenda::Qde, ValorToTexto3Dec(quantidade));
            definaTexto(CampoVenda::Total, ValorToTextoMilhar(2, total));
            DescAcresITEM_ = ValorToTexto(total - antigo);
        }
    }

    // The product's own rate: the FCP rate in force is added to it in the transaction that writes
    // the item's row, so that the whole item is one unit.
    Valor aliquota = produto.leia<"ALIQUOTAICMS">();
    if (tipo == TipoProduto::Servico && aliquota.bruto() <= 0) aliquota = Isento;

    // The record.
    RegCupomProduto item;
    const int ultima = lista_.ReturnLinhaUltimoItem();
    item.grave<"INDEXFIELD_CUPOM_MAIN">(0);
    item.grave<"NUMERO_ITEM">(uint16_t(ultima > 0 ? ultima + 1 : 1));
    item.grave<"CANCELADO">(false);
    item.grave<"BICO_COD">(abastecimento ? bico.chave() : -1);
    item.grave<"BICO_CODPEMU">(abastecimento ? bico.leia<"CodigoPemu">() : -1);
    item.grave<"TIPOITEM">(uint16_t(tipo));
    item.grave<"PRODUTO_CODBARRAS">(codigoBarras);
    item.grave<"PRODUTO_COD">(produto.chave());
    item.grave<"PRODUTO_CODPEMU">(produto.leia<"CODIGOPEMU">());
    item.grave<"QUANTIDADE">(TextoToValor3Dec(texto(CampoVenda::Qde)));
    item.grave<"VENDEDOR_CODPEMU">(uint16_t(codPemuVendedorItem_));
    item.grave<"ALIQUOTA_ICMS">(aliquota);
    item.grave<"ICMSST">(produto.leia<"SUBST_TRIBUTARIA">());
    item.grave<"PRODUTO_UNMEDIDA">(produto.leia<"UNIDADE">());
    item.grave<"PRODUTO_DESC">(produto.leia<"DESCRICAO">());
    item.grave<"PRODUTO_FIGURACAO">(produto.leia<"FIGURACAO">());
    item.grave<"PRECO_VENDA">(abastecimento ? TextoToValor3Dec(texto(CampoVenda::VendaFinal))
                                            : TextoToValor(texto(CampoVenda::VendaFinal)));
    item.grave<"TOTAL">(TextoToValor(texto(CampoVenda::Total)));
    item.grave<"AUTOMACAO_QDE">(TextoToValor3Dec(QdeAutomacao_));
    int32_t hora = -1;
    if (VendendoKIT_ != QLatin1String("N") && TextoToInteiro(VendendoKIT_) > 0) hora = TextoToInteiro(VendendoKIT_);
    if (HoraValida(HoraAutomacao_)) hora = HoraToMinutos(HoraAutomacao_);
    item.grave<"AUTOMACAO_HORA">(hora);
    item.grave<"AUTOMACAO_DATA">(DataValida(DataAutomacao_) ? DataToDiaSerial(DataAutomacao_) : -1);
    item.grave<"AUTOMACAO_ENC">(TextoToValor3Dec(EncerranteAutomacao_));
    item.grave<"DESCACRES_ITEM">(TextoToValor(DescAcresITEM_));
    item.grave<"PRECO_CUSTO">(produto.leia<"PRECOCUSTO">());
    item.grave<"CANCELADO_ANDAMENTO">(0);
    item.grave<"INDEXFIELD_PEMUAUT">(QEVO_CodigoGravacao_Abastecimento);
    item.grave<"CHAVE_ABAST">(Valor::deInteiro(TextoToInteiro(ChaveAbastecimento_)));
    item.grave<"DATAHORA_SEQUENCIA_PEDIDO">(DataHoraInicioCupom);
    item.grave<"NUMERO_SERIE_ECF">(e.NumeroSerieECF.left(20));
    if (abastecimento) CombustivelCupom = produto.leia<"CODIGOPEMU">();

    // The stock count of another till stops shop sales.
    if (tipo == TipoProduto::Produto && !ModoPREVenda && !inventarioLivre()) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral(
            "Venda de PRODUTOS NÃO permitida por existir usuário realizando inventário em outro PDV da rede neste momento!"));
        return false;
    }
    if (cfg.AutorizarVendaAlta && item.leia<"TOTAL">() > cfg.ValorVendaAlta) {
        EmitaBipe();
        MostreMensagem("ATENÇÃO:\rO valor de venda deste item ultrapassou o valor máximo configurado no sistema (R$ " +
                       ValorToTextoMilhar(2, cfg.ValorVendaAlta) + ")." + "\r" + "Venda não autorizada!");
        return false;
    }
    // Shop stock. The statement that reads it also reads the FCP rate the item's row takes, so the
    // row's unit asks the engine nothing but the insert.
    PedidoAliquotaFCP fcp;
    fcp.tipoOrigem = tipo;
    fcp.origem = produto.leia<"CODIGOPEMU">();
    // The service charge of a food account is no stock.
    const bool taxaServico = frmMain().ModoFood && FoodCFG().ProdutoServico_IndexField > 0 &&
                             produto.leia<"INDEXFIELD">() == FoodCFG().ProdutoServico_IndexField;
    if (cfg.UtilizarControleDeEstoqueNaPista && !ModoPREVenda && TextoToInteiro(CodigoPV_) == 0 && !taxaServico &&
        tipo == TipoProduto::Produto && produto.leia<"TIPODEPRODUTO">() != 2) {
        const Valor estoque =
            EstoqueDisponivelComDocumentoAberto(estoqueDisponivel_, produto, aliquota.bruto() > 0 ? &fcp : nullptr);
        if (item.leia<"QUANTIDADE">() > estoque) {
            EmitaBipe();
            const QString titulo = "Estoque atual = " + ValorToTexto(estoque) + " " +
                                   ReturnSiglaUnidade(produto.leia<"UNIDADE">()).trimmed();
            if (cfg.PossibilitarVendaDeProdutosSemEstoque) {
                if (TfrmMyTimerDialog::MostreDialogo(titulo,
                                                     QStringLiteral("ATENÇÃO\rEstoque do produto informado insuficiente!!!\rConfirma venda?"),
                                                     bdSim | bdNao, mrYes, 0, 0, 0) != mrYes)
                    return false;
                if (cfg.SolicitarSenhaParaVendaProdutosSemEstoque) {
                    const ServicosVendas& sv = servicosVendas();
                    if (!sv.PecaLogin || sv.PecaLogin(QStringLiteral("Estoque insuficiente")) <= 0) return false;
                }
            } else {
                TfrmMyTimerDialog::MostreDialogo(titulo, QStringLiteral("Estoque insuficiente para realização desta venda!"),
                                                 bdOk, mrOk, 0, 0, 0);
                return false;
            }
        }
    }

    // Tank stock under the PAF profile: a fueling above the tank's stock is refused, a low
    // stock only warned.
    if (cfg.PAF_BloquearCombustivelSemEstoqueTanque && estadoCupom().RegrasPAF && !RegistrandoItensFicha &&
        !ModoPREVenda && TextoToInteiro(CodigoPV_) == 0 && tipo == TipoProduto::Combustivel &&
        produto.leia<"TIPODEPRODUTO">() != 2) {
        const int32_t tanque = bicoAtual_.leia<"TanqueLMC">();
        Valor estoque;
        ReturnEstoqueTanque_ByTanqueLMC(tanque, estoque);
        if (item.leia<"QUANTIDADE">() > estoque) {
            TfrmPAF_SemEstoqueCombustiveis::AviseEstoqueInsuficiente(tanque);
            return false;
        }
        if (estoque < Valor::deInteiro(EstoqueTanqueMinimoPAF)) TfrmPAF_SemEstoqueCombustiveis::AviseEstoqueProximoFim(tanque, estoque);
    }

    // An identified customer's item is a special-price sale only when its final price is not
    // the list price.
    if (ClienteSelected && PrecoUnitarioItem != item.leia<"PRECO_VENDA">()) Cliente_VendaDeItemComPrecoEspecial = true;
    PrecoEspecialItem = item.leia<"PRECO_VENDA">();

    // Discount and surcharge printed with the item.
    const Valor descAcres = item.leia<"DESCACRES_ITEM">();
    bool imprimirDesconto = cfg.ImprimirDescontoItem && descAcres.bruto() < 0;
    bool imprimirAcrescimo = cfg.ImprimirAcrescimoItem && descAcres.bruto() > 0 &&
                             descAcres < produto.leia<"VENDA">().vezes(item.leia<"QUANTIDADE">());
    if (Cliente_VendaDeItemComPrecoEspecial || FormaPagamentoPreSelecionada > 0) {
        if (!cfg.ImprimirDescontoPrecoEspecial) {
            imprimirDesconto = false;
            if (descAcres.bruto() < 0) item.grave<"DESCACRES_ITEM">(Valor());
        }
        if (!cfg.ImprimirAcrescimoPrecoEspecial) {
            imprimirAcrescimo = false;
            if (descAcres.bruto() > 0) item.grave<"DESCACRES_ITEM">(Valor());
        }
    }
    const Valor desconto = imprimirDesconto ? -descAcres : Valor();
    const Valor acrescimo = imprimirAcrescimo ? descAcres : Valor();

    // The grid row, then the document.
    const int linha = lista_.NewRowPosition();
    preenchaLinha(linha, item, &produto, colunasEntrada());
    const Valor subTotalAntes = SubTotal();
    CalculeSubTotal();
    if (!abraDocumento()) {
        RemovaUltimaLinha();
        return false;
    }
    if (e.PortaECF > 0 && !imprimirAcrescimo && item.leia<"DESCACRES_ITEM">().bruto() > 0)
        item.grave<"DESCACRES_ITEM">(Valor());
    if (!graveItemDocumento(item, true, true, fcp.aliquota)) {
        desfacaItem(item, false);
        return false;
    }
    if (e.PortaECF > 0 && !vendaNaImpressora(item, imprimirDesconto, desconto, imprimirAcrescimo, acrescimo)) return false;

    // The printer's own rounding of the item, when its subtotal is read back.
    PAF_GraveGrandeTotal();
    ShowCupomSubTotal();
    const Valor depois = SubTotal();
    if (depois.bruto() > 0) {
        const Valor diferenca = depois - item.leia<"TOTAL">() - subTotalAntes;
        const Valor absoluta = diferenca.bruto() < 0 ? -diferenca : diferenca;
        if (absoluta.bruto() > 0 && absoluta < DiferencaArredondamento) {
            item.grave<"TOTAL">(item.leia<"TOTAL">() + diferenca);
            lista_.defina(ColunaLista::Total, linha, ValorToTexto(item.leia<"TOTAL">()));
            ExibaItemNaLista(item, linha);
            graveItemDocumento(item, false);
        }
    }
    totalVendaBruta_ += item.leia<"TOTAL">();
    if (imprimirDesconto && desconto.bruto() > 0) totalVendaBruta_ += desconto;
    if (cfg.PermitirVendaDeApenasUmTipoDeProduto) TipoProdutoCupom = tipo;
    if (QEVO_CodigoGravacao_Abastecimento > 0) {
        codigosAutomacao_ += QChar(u'\u00FE') + QString::number(QEVO_CodigoGravacao_Abastecimento) + QChar(u'\u00FE');
        OPN_WriteCodigosQevo(codigosAutomacao_.split(QChar(u'\u00FE'), Qt::SkipEmptyParts));
    }
    ClearItemFields();
    focalize(CampoVenda::Cod);
    adianteTransacaoProximoItem();
    return true;
}

void TelaVendas::adianteTransacaoProximoItem(bool comAbertura) {
    QTimer::singleShot(0, [comAbertura] { AdianteTransacaoItem(comAbertura); });
    QTimer::singleShot(LimiteTransacaoItemAdiantadaMs + 500, [] { LibereTransacaoItemVencida(); });
}

void TelaVendas::PrepareNovaVendaNoFechamento() {
    prepareNovaVenda(false);
    // The next sale's first item writes its header's row before its own.
    adianteTransacaoProximoItem(true);
}

// Sells the item on the fiscal printer; on any refusal the item leaves the open document and
// the grid.
bool TelaVendas::vendaNaImpressora(RegCupomProduto& item, bool imprimirDesconto, Valor desconto, bool imprimirAcrescimo,
                                   Valor acrescimo) {
    const ConfigVendas& cfg = configVendas();
    EstadoMain& e = frmMain();
    const uint16_t porta = uint16_t(e.PortaECF);
    const int tipo = item.leia<"TIPOITEM">();
    const int unidade = item.leia<"PRODUTO_UNMEDIDA">();
    const bool servico = tipo == TipoProduto::Servico;

    ItemAliquotaECF dadosAliquota;
    dadosAliquota.servico = servico;
    dadosAliquota.substituicao = item.leia<"ICMSST">();
    dadosAliquota.aliquota = item.leia<"ALIQUOTA_ICMS">();
    FontesAliquotaECF fontes;
    fontes.indiceImpressora = [porta](const QString& aliquota, bool iss) {
        QString indice;
        ImpFiscal_IndiceAliquota(porta, aliquota, iss, indice);
        return indice;
    };
    fontes.indiceTabela = [](Valor aliquota, bool icms) { return ECF_IndiceAliquota(aliquota, icms); };
    fontes.codigoTabela = [](Valor aliquota, bool icms) { return ECF_CodigoAliquota(aliquota, icms); };
    fontes.aliquotaPorValor = cfg.EnviarAliquotaPorValor;
    QString aliquota = AliquotaECF(e.ModeloECF, dadosAliquota, fontes);
    if (aliquota.isEmpty() || aliquota == QLatin1String("00")) {
        desfacaItem(item, true);
        MostreMensagem(QStringLiteral("ERRO: Alíquota tributária não cadastrada!"));
        return false;
    }
    if (servico && e.ModeloECF == 5) aliquota = QStringLiteral("T0 ");

    // A unit the printer does not know is never sold off the printer.
    if (unidade > 5) {
        desfacaItem(item, true);
        MostreMensagem(QStringLiteral("Erro ao programar unidade de medida do produto!"));
        return false;
    }

    const QString codigo = QString::number(item.leia<"PRODUTO_CODBARRAS">().parteInteira());
    const QString descricao = item.leia<"PRODUTO_FIGURACAO">();
    const QString unidadeTexto = cfg.ImprimirUnidadeMedida ? ReturnSiglaUnidade(unidade) : QString();
    const bool comAjuste = imprimirDesconto || imprimirAcrescimo;
    const Valor preco = comAjuste ? PrecoUnitarioItem : item.leia<"PRECO_VENDA">();
    const QString textoDesconto = ValorToTexto(imprimirDesconto ? desconto : Valor());
    const QString textoAcrescimo = ValorToTexto(imprimirAcrescimo ? acrescimo : Valor());
    const Valor total = comAjuste ? item.leia<"TOTAL">() + desconto - acrescimo : item.leia<"TOTAL">();
    const uint16_t numero = item.leia<"NUMERO_ITEM">();
    QString retorno;
    uint16_t r = 0;
    ::StComunicando(this, 1);
    if (unidade == 0) {
        r = ImpFiscal_VendeItem(porta, codigo, descricao, aliquota, ValorToTextoLivre(item.leia<"QUANTIDADE">()),
                                ValorToTexto(preco), unidadeTexto, textoDesconto, textoAcrescimo, numero, retorno);
    } else if (tipo != TipoProduto::Combustivel) {
        r = ImpFiscal_VendeItemDepartamento(porta, codigo, descricao, aliquota, ValorToTexto3Dec(item.leia<"QUANTIDADE">()),
                                            true, ValorToTexto3Dec(preco), unidadeTexto, textoDesconto, false,
                                            textoAcrescimo, ValorToTexto(total), numero, retorno);
    } else {
        r = ImpFiscal_VendeItemValores(porta, codigo, descricao, aliquota, item.leia<"QUANTIDADE">(), preco, total,
                                       imprimirDesconto ? desconto : Valor(), imprimirAcrescimo ? acrescimo : Valor(),
                                       unidadeTexto, numero, retorno);
    }
    ::StComunicando(this, 0);
    if (r != 0) {
        desfacaItem(item, true);
        const bool porUnidade = unidade >= 1 && unidade <= 5;
        if (r == 6)
            MostreMensagem(porUnidade ? QStringLiteral("Alíquota tributária não programada!")
                                      : QStringLiteral("Alíquota Tributária Não Programada!"));
        else if (r == 7)
            MostreMensagem(porUnidade ? QStringLiteral("Erro ao programar unidade de medida do produto!")
                                      : QStringLiteral("Erro ao Programar Unidade de Medida do Produto!"));
        ImpFiscal_MostraErro(r);
        return false;
    }
    if (!ECF_TrateRetorno(retorno, this)) {
        desfacaItem(item, true);
        return false;
    }
    return true;
}
