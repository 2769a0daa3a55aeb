// The sales screen's state, its fields and keys, and the open document on the screen: the grid
// rows, the subtotal, the item count, the approximate taxes and the free state "CAIXA LIVRE".
#include "sales/tela_vendas.h"
#include "sales/lista_orcamentos_habilis.h"

#include "common/estado.h"
#include "common/pedidos_operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "partners/scanntech/scanntech.h"
#include "registry/produtos/produtos.h"
#include "printers/estado_impressora_fiscal.h"
#include "printers/impfiscal.h"
#include "coupon/abertura_cupom.h"
#include "coupon/opn.h"
#include "payment/config_pagamento.h"
#include "sales/config_vendas.h"
#include "coupon/ibpt.h"
#include "sales/turno_vendas.h"

namespace {

TelaVendas* instancia = nullptr;

const QChar QuebraLinha(u'\n');

QString direita(const QString& texto, int largura) { return texto.rightJustified(largura, ' '); }

}  // namespace

TelaVendas* telaVendas() { return instancia; }
void registreTelaVendas(TelaVendas* tela) { instancia = tela; }

TelaVendas::TelaVendas() {
    for (CampoVenda c : {CampoVenda::Desc, CampoVenda::VendaFinal, CampoVenda::Qde, CampoVenda::Total}) habilite(c, false);
    edite(CampoVenda::Tipo).somenteLeitura = true;
    ListaItens& l = lista_;
    const char* titulos[] = {"#", " Descrição", "Código", "R$ unit.", "Quantidade", "R$ Total"};
    for (int c = 0; c < 6; ++c) l.defina(c, 0, QString::fromUtf8(titulos[c]));
}

TelaVendas::~TelaVendas() {
    // A transposition left on the screen gives the program its printer back.
    EncerreTransposicaoEstoque();
    if (instancia == this) {
        instancia = nullptr;
        ScannTech_Finalize();
    }
}

int TelaVendas::frmMainNumeroPDV() { return frmMain().NumeroPDV; }

QString TelaVendas::DicaGrandeTotalAbertura() const {
    if (!GrandeTotalAberturaLido) return QStringLiteral("GT abertura CF não lido.");
    return "GT abertura CF R$ " + ValorToTextoMilhar(2, GrandeTotalAbertura) + ".";
}

QString TelaVendas::PDV_Caixa() const {
    // Shift keys pass six digits (2000002): padded, never cut.
    return turno_.Chave > 0 ? QString::number(turno_.Chave).rightJustified(6, u'0') + " - " + turno_.DescricaoCaixa
                            : QString();
}

class TelaVendas::MudancasAdiadas {
public:
    explicit MudancasAdiadas(TelaVendas& tela) : tela_(tela) { ++tela_.adiamentos_; }
    ~MudancasAdiadas() {
        if (--tela_.adiamentos_ == 0) tela_.AtualizePendente();
    }
    MudancasAdiadas(const MudancasAdiadas&) = delete;
    MudancasAdiadas& operator=(const MudancasAdiadas&) = delete;

private:
    TelaVendas& tela_;
};

void TelaVendas::mudou() {
    if (!aoMudar) return;
    if (adiamentos_ > 0 && aoAdiarMudanca) {
        if (!mudancaPendente_) {
            mudancaPendente_ = true;
            aoAdiarMudanca();
        }
        return;
    }
    mudancaPendente_ = false;
    aoMudar();
}

void TelaVendas::AtualizePendente() {
    if (!mudancaPendente_) return;
    mudancaPendente_ = false;
    if (aoMudar) aoMudar();
}

void TelaVendas::definaTexto(CampoVenda c, const QString& texto) {
    EdicaoVenda& e = edite(c);
    e.texto = texto;
    e.selecionado = false;
}

// --- Keys and fields ------------------------------------------------------------------------

bool TelaVendas::pressione(int tecla, Qt::KeyboardModifiers modificadores, const QString& texto) {
    MudancasAdiadas adiadas(*this);
    // The operator in the quotes' grid or search box.
    if (ListaOrcamentosVisivel() && orcamentosHabilis_->pressione(tecla, modificadores, texto)) {
        mudou();
        return true;
    }
    int k = tecla;
    if (k != 0 && (FormKeyDown(k, modificadores) || k == 0 || teclaCampo(k, modificadores) || k == 0)) {
        mudou();
        return true;
    }
    bool usada = false;
    for (QChar c : texto) {
        QChar ch = c;
        if (FormKeyPress(ch) || ch.isNull()) {
            usada = true;
            continue;
        }
        switch (foco_) {
        case CampoVenda::Cod: CodKeyPress(ch); break;
        case CampoVenda::Desc: DescKeyPress(ch); break;
        case CampoVenda::Qde: QdeKeyPress(ch); break;
        case CampoVenda::Total: TotalKeyPress(ch); break;
        case CampoVenda::VendaFinal: VendaFinalKeyPress(ch); break;
        case CampoVenda::ToDel: ToDelKeyPress(ch); break;
        case CampoVenda::Lista: ListaKeyPress(ch); break;
        case CampoVenda::Cliente: ClienteKeyPress(ch); break;
        case CampoVenda::Odometro: OdometroKeyPress(ch); break;
        case CampoVenda::CodVendedor: CodVendedorKeyPress(ch); break;
        case CampoVenda::ListaPlacas: ListaPlacas_ClienteKeyPress(ch); break;
        default: break;
        }
        if (ch.isNull() || foco_ == CampoVenda::Nenhum || foco_ == CampoVenda::Lista || foco_ == CampoVenda::ListaPlacas) {
            usada = true;
            continue;
        }
        EdicaoVenda& e = edite(foco_);
        if (!e.habilitado || e.somenteLeitura || ch == u'\r' || ch == u'\x1b') continue;
        if (ch == u'\b') {
            if (e.selecionado) e.texto.clear();
            else e.texto.chop(1);
        } else if (ch.isPrint()) {
            if (e.selecionado) e.texto.clear();
            e.texto += ch;
        } else {
            continue;
        }
        e.selecionado = false;
        e.modificado = true;
        usada = true;
        if (foco_ == CampoVenda::Cod) CodChange();
        else if (foco_ == CampoVenda::Qde) QdeChange();
        else if (foco_ == CampoVenda::Total) TotalChange();
        else if (foco_ == CampoVenda::VendaFinal) VendaFinalChange();
    }
    mudou();
    return usada;
}

void TelaVendas::digite(const QString& texto) {
    for (QChar c : texto) pressione(0, Qt::NoModifier, QString(c));
}

void TelaVendas::focalize(CampoVenda campo) {
    MudancasAdiadas adiadas(*this);
    // Even the field that has the focus: the keyboard may be on a panel of the window.
    if (aoFocarTela) aoFocarTela();
    if (campo == foco_) return;
    const CampoVenda antigo = foco_;
    foco_ = campo;
    saiaDoCampo(antigo);
    // An exit handler may have sent the focus elsewhere: that field's enter handler ran then.
    if (foco_ == campo) entreNoCampo(campo);
    mudou();
}

void TelaVendas::saiaDoCampo(CampoVenda campo) {
    switch (campo) {
    case CampoVenda::Cod:
        // An empty code left for the header (a click on the customer) searches nothing.
        if (!texto(CampoVenda::Cod).isEmpty() || foco_ < CampoVenda::Cliente) CodExit();
        break;
    case CampoVenda::Qde: QdeExit(); break;
    case CampoVenda::Total: TotalExit(); break;
    case CampoVenda::VendedorITEM: VendedorITEMExit(); break;
    case CampoVenda::VendaFinal: VendaFinalExit(); break;
    case CampoVenda::Odometro: OdometroExit(); break;
    case CampoVenda::CodVendedor: CodVendedorExit(); break;
    case CampoVenda::ListaPlacas: listaPlacasVisivel_ = false; break;
    case CampoVenda::Placa:
        if (foco_ != CampoVenda::ListaPlacas) listaPlacasVisivel_ = false;
        break;
    default: break;
    }
}

void TelaVendas::entreNoCampo(CampoVenda campo) {
    switch (campo) {
    case CampoVenda::Cod: CodEnter(); break;
    case CampoVenda::Desc: DescEnter(); break;
    case CampoVenda::Qde: QdeEnter(); break;
    case CampoVenda::Total: TotalEnter(); break;
    default: break;
    }
}

void TelaVendas::ListaClick(int linha) {
    lista_.definaLinhaAtual(linha);
    focalize(CampoVenda::Lista);
}

// --- The grid ---------------------------------------------------------------------------------

void TelaVendas::AjusteItemDescontado(const RegCupomProduto& item, int linha) {
    if (linha <= 0 || linha >= lista_.linhas()) return;
    lista_.defina(ColunaLista::Total, linha, ValorToTexto(item.leia<"TOTAL">()));
    ExibaItemNaLista(item, linha);
    CalculeSubTotal();
}

void TelaVendas::ExibaItemNaLista(const RegCupomProduto& item, int linha) {
    const ConfigVendas& cfg = configVendas();
    const int32_t vendedor = item.leia<"VENDEDOR_CODPEMU">();
    QString numero = lista_.celula(ColunaLista::Numero, linha);
    if (cfg.ExibirVendedorItemNaLista && vendedor != 0 && !numero.contains(QuebraLinha)) {
        FuncionarioVenda f;
        const bool achou = FuncionarioPorCodigoPemu(vendedor, f);
        lista_.defina(ColunaLista::Numero, linha, numero + QuebraLinha + IntToStrZeros(3, achou ? f.Codigo : 0));
    }
    const bool combustivel = item.leia<"TIPOITEM">() == TipoProduto::Combustivel;
    const Valor preco = item.leia<"PRECO_VENDA">();
    const Valor total = item.leia<"TOTAL">();
    QString texto;
    // Three or four lines of a few dozen characters: room for all of them at once.
    texto.reserve(128);
    texto += IntToStrZeros(14, item.leia<"PRODUTO_CODBARRAS">().parteInteira()) + ' ' +
             item.leia<"PRODUTO_DESC">().left(18) + QuebraLinha;
    texto += direita(ValorToTextoMilhar(combustivel ? 3 : 2, preco), 9) + " x";
    texto += direita(ValorToTexto3Dec(item.leia<"QUANTIDADE">()) + ReturnSiglaUnidade(item.leia<"PRODUTO_UNMEDIDA">()).trimmed(), 10) +
             " =";
    texto += direita(ValorToTexto(total), 10);
    if (!ModoPREVenda) {
        if (lista_.alturaPadrao() < ListaItens::AlturaPadrao) lista_.definaAlturaPadrao(ListaItens::AlturaPadrao);
        lista_.definaAltura(linha, ListaItens::AlturaPadrao);
        const Valor imposto = TextoToValor(lista_.celula(ColunaLista::Tributos, linha));
        if (imposto.bruto() > 0 && total.bruto() > 0) {
            const Valor percentual = imposto.vezes(Valor::deInteiro(100)).divididoPor(total);
            texto += QuebraLinha + direita("IMPOSTOS (±" + ValorToTextoMilhar(1, percentual) + "%) R$ =", 23) +
                     direita("±" + ValorToTextoMilhar(2, imposto), 10);
        } else {
            texto += QuebraLinha + direita(QStringLiteral("IMPOSTOS (NÃO DISP)"), 23) + direita(QStringLiteral("?,??"), 10);
        }
    }
    lista_.defina(ColunaLista::Descricao, linha, texto);
}

void TelaVendas::RemovaUltimaLinha() {
    const int ultima = lista_.linhas() - 1;
    for (int c = 0; c <= 20; ++c) lista_.defina(c, ultima, QString());
    lista_.definaCor(ultima, CorLinha::Branca);
    if (lista_.linhas() > 2) lista_.removaLinha(ultima);
    CalculeSubTotal();
}

// --- Subtotal, count, taxes and status ----------------------------------------------------

Valor TelaVendas::SubTotal() const {
    if (SubTotal_ != subTotalLido_) {
        valorSubTotalLido_ = TextoToValor(SubTotal_);
        subTotalLido_ = SubTotal_;
    }
    return valorSubTotalLido_;
}

Valor TelaVendas::IBPT_TotalizeTributosCupom() {
    const Valor total = lista_.somaTributos();
    if (total.bruto() > 0) {
        QString texto = ValorToTextoMilhar(2, total);
        const Valor subtotal = SubTotal();
        if (subtotal.bruto() > 0)
            texto += " (" + ValorToTextoMilhar(1, total.vezes(Valor::deInteiro(100)).divididoPor(subtotal).corte(1)) + "%)";
        PDV_Impostos_ = texto;
    }
    return total;
}

Valor TelaVendas::tributosAproximados(Valor& federal, Valor& estadual, Valor& municipal, QString& fonte) const {
    Valor total;
    federal = estadual = municipal = Valor();
    fonte.clear();
    for (int l = 1; l < lista_.linhas(); ++l) {
        if (TextoToInteiro(lista_.celula(ColunaLista::Produto, l)) <= 0 || lista_.vermelha(l)) continue;
        total += TextoToValor(lista_.celula(ColunaLista::Tributos, l));
        federal += TextoToValor(lista_.celula(ColunaLista::TributosFederal, l));
        estadual += TextoToValor(lista_.celula(ColunaLista::TributosEstadual, l));
        municipal += TextoToValor(lista_.celula(ColunaLista::TributosMunicipal, l));
        fonte = lista_.celula(ColunaLista::FonteTributos, l);
    }
    return total;
}

void TelaVendas::CalculeSubTotal() {
    SubTotal_ = ValorToTextoMilhar(2, lista_.somaTotais());
    IBPT_TotalizeTributosCupom();
    AtualizeStatusCaixa();
    ShowQdeItens();
}

void TelaVendas::ShowCupomSubTotal() {
    ConfigVendas& cfg = configVendas();
    EstadoMain& e = frmMain();
    if (e.ModeloECF == 9) cfg.LerSubTotalDoCupomDaImpressoraFiscal = false;
    // A printer that does not cut item values as the till does gives each item its own value.
    const bool siga = SigaSubTotalECF() && e.ModeloECF != 9;
    if (e.PortaECF != 0 && (cfg.LerSubTotalDoCupomDaImpressoraFiscal || siga)) {
        ::StComunicando(this, 1);
        QString texto;
        const uint16_t r = ImpFiscal_SubTotal(uint16_t(e.PortaECF), texto);
        ::StComunicando(this, 0);
        if (r != 0) {
            ImpFiscal_MostraErro(r);
            return;
        }
        SubTotal_ = ValorToTextoMilhar(2, TextoToValor(texto));
        IBPT_TotalizeTributosCupom();
        AtualizeStatusCaixa();
        ShowQdeItens();
    } else if (lista_.ReturnLinhaUltimoItem() > 0) {
        SubTotal_ = ValorToTextoMilhar(2, lista_.somaTotaisNaoVermelhas());
        IBPT_TotalizeTributosCupom();
        AtualizeStatusCaixa();
        ShowQdeItens();
    } else {
        SubTotal_ = QStringLiteral("0,00");
        PDV_Impostos_ = QStringLiteral("0,00");
        AtualizeStatusCaixa();
        ShowQdeItens();
        CombustivelCupom = 0;
    }
    if (SubTotal().bruto() <= 0) {
        CombustivelCupom = 0;
        if (cfg.PermitirVendaDeApenasUmTipoDeProduto) TipoProdutoCupom = -1;
    }
}

void TelaVendas::ShowQdeItens() {
    PDV_QdeItens_.clear();
    if (SubTotal().bruto() <= 0) return;
    const int64_t n = lista_.quantidadeItens();
    PDV_QdeItens_ = QString::number(n) + (n > 1 ? QStringLiteral(" itens") : QStringLiteral(" item"));
}

void TelaVendas::AtualizeStatusCaixa() {
    if (SubTotal().bruto() > 0 && PDV_StatusMSG_ == QLatin1String("CAIXA LIVRE")) PDV_StatusMSG_.clear();
    if (SubTotal().bruto() <= 0 && PDV_StatusMSG_.isEmpty()) {
        PDV_StatusMSG_ = QStringLiteral("CAIXA LIVRE");
        if (ModoSerieD) PDV_StatusMSG_ = QStringLiteral("SISTEMA EM MODO CONTINGÊNCIA\rREGISTRO DE NOTA FISCAL SÉRIE D");
        else if (ModoNFe) PDV_StatusMSG_ = QStringLiteral("SISTEMA EM MODO CONTINGÊNCIA\rREGISTRO DE NF-ELETRÔNICA");
    }
    if (frmMain().ModoPV) PDV_StatusMSG_.clear();
    mudou();
}

// --- Fueling keys ------------------------------------------------------------------------------

bool TelaVendas::RecrieCodigosAutomacaoCupom() {
    codigosAutomacao_.clear();
    for (const RegCupomProduto& item : buffer_.itens())
        if (!item.leia<"CANCELADO">() && item.leia<"INDEXFIELD_PEMUAUT">() > 0)
            codigosAutomacao_ += QChar(u'\u00FE') + QString::number(item.leia<"INDEXFIELD_PEMUAUT">()) + QChar(u'\u00FE');
    return true;
}

// --- The free state --------------------------------------------------------------------------

void TelaVendas::LimpeQuitacaoPOS() {
    ModoVendaPOS = false;
    AbastecimentoQuitadoPOS = VendedorPOS = FormaPagamentoDefinida = 0;
    PrecoQuitadoPOS = Valor();
    PagamentosPOS_NSU.clear();
    PagamentosPOS_Valores.clear();
    PagamentosPOS_Formas.clear();
}

void TelaVendas::prepareNovaVenda(bool apagarDocumentoAberto) {
    // Its many changes are drawn once, at its end, also outside a key (the closing's own step).
    MudancasAdiadas adiadas(*this);
    EstadoMain& e = frmMain();
    const ConfigVendas& cfg = configVendas();
    e.MostrarStatus(QStringLiteral("VENDAS (CAIXA LIVRE)"));
    if (aoExibirProduto) aoExibirProduto(nullptr);
    EncerreTransposicaoEstoque();
    buffer_.BUFFER_LimpeCupom();
    btnOpen_ = true;
    TipoProdutoCupom = -1;
    DescontoAcrescimo = Valor();
    // The promotions of the sale before belong to its stored document.
    e.DescontoPromocionalScannTech = Valor();
    e.DescontosScannTech.clear();
    ConsumidorCupomID = 0;
    NumeroSerieD = 0;
    DiaMovimentoSerieD = 0;
    for (EdicaoVenda& c : campos_) {
        c.texto.clear();
        c.selecionado = c.modificado = false;
    }
    pnDescontoItem_ = false;
    PDV_StatusMSG_ = QStringLiteral("CAIXA LIVRE");
    if (CaixaEmFechamentoPainel && CaixaEmFechamentoPainel()) PDV_StatusMSG_ = QStringLiteral("CAIXA EM FECHAMENTO");
    if (ModoSerieD) PDV_StatusMSG_ = QStringLiteral("SISTEMA EM MODO CONTINGÊNCIA\rREGISTRO DE NOTA FISCAL SÉRIE D");
    else if (ModoNFe) PDV_StatusMSG_ = QStringLiteral("SISTEMA EM MODO CONTINGÊNCIA\rREGISTRO DE NF-ELETRÔNICA");
    if (e.ModoPV) PDV_StatusMSG_ = ModoPREVenda && VendedorIdentificado ? VendedorVenda.Nome : QString();
    PDV_NumeroECFHint_ = DicaGrandeTotalAbertura();
    ClienteSelected = false;
    ClienteDoAbastecimento = false;
    DadosFrota.clear();
    AssociadoFrota = 0;
    LimpeQuitacaoPOS();
    ClienteVenda.limpe();
    PrecosEspeciais = TabelaPrecoEspecial();
    ClienteSelecionado.clear();
    DescricaoVeiculo.clear();
    Cliente_VendaDeItemComPrecoEspecial = false;
    FormaPagamentoPreSelecionada = 0;
    PreferenciaFormaPgto.clear();
    PrecoFixoCombustivel = Valor();
    NotaPrazoObrigatoria = configPagamento().PrecoEspecialCorrentistaSoAPrazo;
    // A pre-sale terminal keeps its logged-in seller from one launch to the next.
    if (!ModoPREVenda) {
        NomeVendedorCupom_.clear();
        VendedorVenda = FuncionarioVenda();
        VendedorIdentificado = false;
    }
    CNPJCPF_ = QStringLiteral("CNPJ");
    pnValeFrete_ = listaPlacasVisivel_ = false;
    ListaPlacas_Cliente_.clear();
    for (CampoVenda c : {CampoVenda::Cliente, CampoVenda::CNPJ, CampoVenda::IE, CampoVenda::Placa, CampoVenda::Odometro,
                         CampoVenda::CodVendedor})
        habilite(c, true);
    lista_.esvazie();
    SubTotal_ = PDV_Impostos_ = QStringLiteral("0,00");
    totalVendaBruta_ = Valor();
    subTotalAberto_ = false;
    ShowQdeItens();
    CupomNumero_ = QStringLiteral("00000000");
    vendedorDoOperador();
    QEVO_CodigoGravacao_Abastecimento = -1;
    codigosAutomacao_.clear();
    DadosCartao.clear();
    DadosDistribuidora.clear();
    CombustivelCupom = 0;
    if (cfg.RegistrarResponsavelComoVendedor && turno_.Responsavel.Codigo > 0)
        definaTexto(CampoVenda::CodVendedor, QString::number(turno_.Responsavel.Codigo));
    if (apagarDocumentoAberto) {
        OPN_DeleteCupom(&buffer_);
        OPN_DeleteCupomProdutos(&buffer_);
    }
    DataHoraInicioCupom = Valor();
    ProximoNumeroKIT = 1;
    lCodigo_ = cfg.VendedorNoCampoCodigo ? QStringLiteral("Vendedor(a)") : QStringLiteral("Código");
    if (ModoPREVenda && VendedorIdentificado) {
        definaTexto(CampoVenda::VendedorITEM, QString::number(VendedorVenda.Codigo));
        edite(CampoVenda::VendedorITEM).modificado = false;
        lNomeVendedor_ = VendedorVenda.Nome;
        codPemuVendedorItem_ = VendedorVenda.CodigoPemu;
        lCodigo_ = QStringLiteral("Código");
    }
    lista_.definaAlturaPadrao(ListaItens::AlturaPadrao);
    ClearItemFields();
    if (ModoPREVenda && aoNovaVendaPreVenda) aoNovaVendaPreVenda();
    focalize(CampoVenda::Cod);
    mudou();
}

// The item seller is the register's operator, unless every item must name its seller.
void TelaVendas::vendedorDoOperador() {
    const ConfigVendas& cfg = configVendas();
    // The seller fixed on the shift when it was chosen, else its operator.
    FuncionarioVenda vendedor = OperadorCaixa;
    FuncionarioVenda fixado;
    if (turno_.Vendedor > 0 && FuncionarioPorIndice(turno_.Vendedor, fixado)) vendedor = fixado;
    lNomeVendedor_ = vendedor.Nome;
    codPemuVendedorItem_ = vendedor.CodigoPemu;
    definaTexto(CampoVenda::VendedorITEM, vendedor.Codigo > 0 ? QString::number(vendedor.Codigo) : QString());
    if (cfg.ExigirVendedorPorItem || cfg.VendedorObrigatorioFechamento) {
        definaTexto(CampoVenda::VendedorITEM, QString());
        codPemuVendedorItem_ = 0;
    }
}

// --- TelaVendasCupom -------------------------------------------------------------------------

void TelaVendas::mostreCupomNumero(const QString& texto) {
    CupomNumero_ = texto;
    mudou();
}

void TelaVendas::telaVendendo(int32_t coo) {
    subTotalAberto_ = true;
    CupomNumero_ = IntToStrZeros(8, coo);
    frmMain().MostrarStatus("VENDENDO (CF" + QString::number(coo) + ")");
    mudou();
}

QStringList TelaVendas::textosInfoAbastecimentos() const {
    QStringList textos;
    for (int l = 1; l < lista_.linhas(); ++l) textos << lista_.celula(ColunaLista::DadosAutomacao, l);
    return textos;
}

SituacaoCaixaVenda TelaVendas::situacaoCaixa(int32_t caixa) const {
    // A look of this item's, with nothing asked of the operator since: the same moment's answer.
    const bool visto = RegistrandoItem && caixa > 0 && livreVisto_.turno == caixa &&
                       livreVisto_.pedidos == PedidosAoOperador();
    return SituacaoCaixaDeVenda(caixa, visto);
}

ContextoCupomSQL TelaVendas::contextoSQL() const {
    ContextoCupomSQL c;
    c.dadosCartao = DadosCartao;
    c.dadosAdicionais = DadosDistribuidora;
    c.consumidorId = ConsumidorCupomID;
    c.vendaDePreVenda = !ReturnDAVsDoCupom(true).isEmpty();
    return c;
}

// --- Queries the closing asks --------------------------------------------------------------------

bool TelaVendas::VendaDFeInterrompida() const {
    const EstadoMain& e = frmMain();
    return e.ModoDFe() && !ModoPREVenda && TextoToInteiro(CupomNumero_) >= 1;
}

int32_t TelaVendas::ReturnVendedorCupom() const {
    const int32_t codigoPemu = buffer_.ReturnCodVendedorPrimeiroItem();
    FuncionarioVenda f;
    if (!FuncionarioPorCodigoPemu(codigoPemu, f)) return 0;
    return f.Indice;
}

void TelaVendas::MostreModeloDFe() {
    const EstadoMain& e = frmMain();
    // The NF-e register's badge stays: every sale there is an NF-e, whoever the customer is.
    if (!e.ModoDFe() || ModoNFe) return;
    const char* modelos[] = {"NFe", "SAT", "NFCe"};
    if (e.TipoDFe >= 0 && e.TipoDFe <= 2) pnTreinamento_ = QString::fromLatin1(modelos[e.TipoDFe]);
    pnTreinamentoVisivel_ = true;
    mudou();
}
