#pragma once
// The sales screen without a screen: the sale in progress (the open document in memory and the
// item grid), the entry fields and their rules, the keys, the life of the screen and its status
// texts. TfrmVendas_Main shows it and forwards the operator's keys and clicks here; tests drive
// it the same way. The coupon routines see it as their TelaVendasCupom, the kit registration as
// its TelaVendaKit (through an adapter).
#include "coupon/tela_vendas_cupom.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_clientes.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_produtos.h"
#include "registry/kits/venda_kit.h"
#include "registry/precos/precos_especiais.h"
#include "registry/produtos/produtos_fiscais.h"
#include "sales/campos_venda.h"
#include "sales/documento_venda.h"
#include "sales/lista_itens.h"
#include "sales/servicos_vendas.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct ConfigVendas;

class IdentificacaoFrota;
class ListaOrcamentosHabilis;
struct TrocaOleo;
class TelaVendas final : public TelaVendasCupom {
public:
    TelaVendas();
    ~TelaVendas() override;
    TelaVendas(const TelaVendas&) = delete;
    TelaVendas& operator=(const TelaVendas&) = delete;

    // --- Life of the screen ---------------------------------------------------------------
    // The shift the screen sells on; before FormCreate.
    void definaTurno(const TurnoVenda& turno) { turno_ = turno; }
    const TurnoVenda& turno() const { return turno_; }
    void FormCreate();
    ResultadoAbertura FormShow();
    // Another shift chosen while the screen is up (no document open): the next sale is on it.
    void TroqueTurno(const TurnoVenda& turno);
    void FormCloseQuery();
    // The screen closes: any owner of the window must close it now.
    std::function<void()> aoFechar;
    bool fechada() const { return fechada_; }
    void TimerInatividadeTimer();
    void TimerIdentificacaoOperadorTimer();
    void PDV_TimerRelogioTimer();
    // The idle count that starts the automatic emission (sales/emissao_automatica.cpp): on when
    // the pump panel is built, on the responsible machine only; the panel hands in its run.
    void LigueTimerEmissaoAutomatica(std::function<void()> emita);
    void Timer_EmissaoAutomaticaTimer();
    bool timerEmissaoAutomaticaAtivo() const { return timerEmissaoAutomatica_; }
    QString pnEA_Timer() const { return pnEA_Timer_; }
    bool timerInatividadeAtivo() const { return timerInatividade_; }
    bool timerIdentificacaoOperadorAtivo() const { return timerIdentificacaoOperador_; }

    // --- Keys and fields -----------------------------------------------------------------------
    // One key as the form receives it: the form's preview first, then the focused field's key
    // handlers, then the character into the field. False when nothing used it.
    bool pressione(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier, const QString& texto = {});
    // Types each character of the text, as pressione would.
    void digite(const QString& texto);
    // Enter, Esc and the like as keys.
    bool Enter() { return pressione(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); }
    CampoVenda foco() const { return foco_; }
    // The focus moves to the field (its exit and enter handlers run); the screen's clicks too.
    void focalize(CampoVenda campo);
    const EdicaoVenda& campo(CampoVenda c) const { return campos_[size_t(c)]; }
    QString texto(CampoVenda c) const { return campo(c).texto; }
    // The operator clicked a grid row.
    void ListaClick(int linha);

    // --- What the screen shows -------------------------------------------------------------
    const ListaItens& lista() const { return lista_; }
    const DocumentoVenda& documento() const { return buffer_; }
    DocumentoVenda& documento() { return buffer_; }
    QString lCodigo() const { return lCodigo_; }
    QString TipoBico() const { return TipoBico_; }
    QString PrecoUnit() const { return PrecoUnit_; }
    QString SubTotalTexto() const { return SubTotal_; }
    QString PDV_SubTotal() const { return SubTotal_; }
    QString PDV_Impostos() const { return PDV_Impostos_; }
    QString PDV_QdeItens() const { return PDV_QdeItens_; }
    QString PDV_StatusMSG() const { return PDV_StatusMSG_; }
    // The pump panel's word on the status line ("CAIXA EM FECHAMENTO").
    void DefinaStatusMSG(const QString& texto) {
        PDV_StatusMSG_ = texto;
        mudou();
    }
    // Set by the pump panel where it is shown: a closing of the shift is under way.
    std::function<bool()> CaixaEmFechamentoPainel;
    QString PDV_CupomNumeroTexto() const { return CupomNumero_; }
    QString PDV_NumeroECF() const { return QString::number(frmMainNumeroPDV()); }
    QString PDV_NumeroECFHint() const { return PDV_NumeroECFHint_; }
    QString PDV_Caixa() const;
    QString PDV_FuncResp() const { return PDV_FuncResp_; }
    QString pnTreinamento() const { return pnTreinamento_; }
    bool pnTreinamentoVisivel() const { return pnTreinamentoVisivel_; }
    QString lNomeVendedor() const { return lNomeVendedor_; }
    // The back-office code of the next item's seller; 0 when none is known.
    int32_t codigoPemuVendedorItem() const { return codPemuVendedorItem_; }
    QString mensagemUsuario() const { return mensagemUsuario_; }
    // A line for the operator in the message line until the next key in the code field (what
    // became of the sale's electronic document).
    void AviseUsuario(const QString& texto) {
        mensagemUsuario_ = texto;
        mudou();
    }
    bool ajudaComandosVisivel() const { return ajudaComandos_; }
    bool pnDescontoItemVisivel() const { return pnDescontoItem_; }
    int paginaOpcoes() const { return paginaOpcoes_; }
    bool painelItensVisivel() const { return cupomVisivel_; }
    bool btnOpenHabilitado() const { return btnOpen_; }
    Valor Total_VendaBruta() const { return totalVendaBruta_; }
    // The subtotal is painted yellow: a document is open on the screen.
    bool CupomAbertoNaTela() const { return subTotalAberto_; }
    // Repaint wanted: the window refreshes from the state.
    std::function<void()> aoMudar;
    // While a key is handled, the refreshes it asks fold into one at its end (a key that
    // registers an item asked for several); this is called at the first of them, so the window
    // can make it sooner (AtualizePendente) if the screen shows meanwhile. Without it none waits.
    std::function<void()> aoAdiarMudanca;
    void AtualizePendente();
    // A field of the screen takes the focus: the window takes the keyboard back from the panels
    // placed on it (the pending fuelings list), so typed keys reach that field.
    std::function<void()> aoFocarTela;
    // A product was read by the code field (its picture and suggestions beside the fields), or
    // nullptr when a new sale begins (the default picture).
    std::function<void(const RegProduto* produto)> aoExibirProduto;
    // A new sale of a pre-sale terminal is prepared: its touch pages go back to the home page.
    std::function<void()> aoNovaVendaPreVenda;

    // --- The panel of the electronic document just issued, over the item grid -------------------
    struct InfoDFe {
        bool visivel = false;
        QString idSolicitacao;  // the document's queue row, whose QR code the panel shows
        QString numeroDoc;      // the header's number, 8 digits
        QString valor;          // its total, two decimals with thousands dots
    };
    // Fills the panel from the stored header and shows it; the window draws it with the QR code
    // of the request (aoExibirInfoDFe).
    void ExibaInfoDFe(const QString& idSolicitacao, const RegCupom& cabecalho);
    // Any key of the screen, a click on the window or leaving the panel hides it.
    void OculteInfoDFe();
    const InfoDFe& infoDFe() const { return infoDFe_; }
    std::function<void(const QString& idSolicitacao)> aoExibirInfoDFe;

    // --- The open document ---------------------------------------------------------------
    void PrepareNovaVenda() { prepareNovaVenda(true); }
    // The same within a closing, which takes the open document's rows away itself: in the store's
    // commit, or once the coupon's files are on the disk.
    // The next sale's first item finds a write transaction started ahead, as a later item does
    // (the store took the one held).
    void PrepareNovaVendaNoFechamento();
    void CalculeSubTotal();
    void ShowCupomSubTotal();
    void ShowQdeItens();
    void RemovaUltimaLinha();
    void ExibaItemNaLista(const RegCupomProduto& item, int linha);
    // An item whose total a discount at closing changed: its row and the subtotal again.
    void AjusteItemDescontado(const RegCupomProduto& item, int linha);
    void AtualizeStatusCaixa();
    Valor IBPT_TotalizeTributosCupom();
    Valor tributosAproximados(Valor& federal, Valor& estadual, Valor& municipal, QString& fonte) const override;
    // An electronic document already numbered for this sale (its closing must not start again).
    bool VendaDFeInterrompida() const;
    // The record index of the seller of the first item; 0 when none or not found.
    int32_t ReturnVendedorCupom() const;
    // The electronic-document model on the mode panel ("NFe", "SAT", "NFCe").
    void MostreModeloDFe();
    // Fueling keys of the document's items, each framed by 0xFE.
    QString CodigosAutomacaoCupom() const { return codigosAutomacao_; }
    // The distinct pre-sale documents of the items (column 17 above 0), in row order; the
    // cancelled items' ones only with comCancelados.
    QList<int64_t> ReturnDAVsDoCupom(bool comCancelados) const;
    // The distinct card-budget quote ids (column 27 above 0) of the items.
    QList<int64_t> ListeOrcamentosHabilisDaVenda() const;
    // The oil-change orders the items came from (tab references "TO-" + order).
    QList<int64_t> ListeTrocasOleoDaVenda() const;
    // Ctrl+H: the open Habilis quotes beside the grid ("Fichas de Consumo"); the chosen one rung up
    // whole (orcamentos_venda.cpp).
    void MostreListaOrcamentos(bool focarGrade);
    ListaOrcamentosHabilis& orcamentosHabilis();
    bool ListaOrcamentosVisivel() const;
    // The quote-list mode (Ctrl+H, and while a quote is sold): a quote's fueling may then be sold.
    bool ModoOrcamento = false;
    // Set only while a quote's items are rung up.
    bool VendendoOrcamento = false;
    // "TO" + order typed in the code field: the open oil-change orders; the chosen one rung up whole.
    void SelecioneTrocaOleo(const QString& codigo);
    // The chosen quote or order rung up whole; false when nothing of it went in.
    bool VendaOrcamentoHabilis(int64_t orcamento);
    bool VendaTrocaOleoNaTela(const TrocaOleo& troca);
    // A live item came from a pre-sale document.
    bool CupomTemItensDAV() const { return !ReturnDAVsDoCupom(false).isEmpty(); }
    bool RecrieCodigosAutomacaoCupom();

    // --- A document a crash left open ------------------------------------------------------
    // Puts the document (header and items as its rows hold them) on the screen in the state
    // after its last item: the open document in memory, one grid row per item (kind 4 stays in
    // memory only), the totals, the coupon number and the open state, the seller of the header,
    // the opening button and the customer and seller panels locked. codigosAutomacao are the
    // fueling keys kept for it; empty: the items' own keys.
    void ExibaCupomRecuperado(const RegCupom& cabecalho, const QVector<RegCupomProduto>& itens,
                              const QString& codigosAutomacao);
    // The seller's name beside his code on the customer panel.
    QString NomeVendedorCupom() const { return NomeVendedorCupom_; }

    // The focus goes to the next field in the order of the Tab key that takes it.
    void SelecioneProximoCampo();
    // Some item row carries a discount or surcharge (the payment screens ask).
    bool ExisteDescontoAcrescimoItem() const;

    // --- Special sale modes (modos_venda.cpp) ------------------------------------------------
    void AtiveModoPREVenda();
    void AtiveModoSerieD();
    void AtiveModoNFe();
    void AtiveModoDFe();
    bool ModoDFe = false;  // the screen sells electronic documents (read by the closing)
    // What the modes show: the pre-sale panel, the contingency panel under the item grid with
    // its caption, the fiscal-menu and approximate-tax labels.
    struct PaineisModo {
        bool pnPREVENDA = false;
        bool pnModoSerieD = false;
        QString lInfo_EmitaNotaSerieD = QStringLiteral("EMISSÃO DE NOTA FISCAL SÉRIE D");
        bool menuFiscal = true;
        bool impostos = true;
    };
    const PaineisModo& paineisModo() const { return paineisModo_; }
    // The window paints the screen with a colour scheme (0 default, 99 contingency).
    std::function<void(int esquema)> aoAplicarTema;

    // --- Item entry --------------------------------------------------------------------------
    void CodExit();
    void ClearItemFields();
    void QdeExit();
    void TotalExit();
    bool CheckFields();
    bool LimiteItensAtingido();
    bool VendaCombustivelRecusada();
    bool AddProduto();
    bool CanceleItem(uint16_t numero, bool automatico);
    bool CanceleItensKIT(int32_t numeroKit);
    // A fueling of the pump panel registered as an item of the sale; false when refused.
    bool VendaAbastecimento(const AbastecimentoVenda& abastecimento);
    // A nozzle sold by an amount the till proposes (the memorised totalizers): the item ready
    // in the fields and the focus on its total, for the operator to register.
    void PrepareVendaBico(int32_t codigoVendaBico, const QString& total);
    // A field filled for the operator (a fueling's consumer data).
    void DefinaCampo(CampoVenda campo, const QString& texto) {
        definaTexto(campo, texto);
        mudou();
    }
    // The seller of the next items, as F9 and the touch log-in name him.
    void definaVendedorItem(const FuncionarioVenda& vendedor);
    void definaRotuloCodigo(const QString& rotulo) {
        lCodigo_ = rotulo;
        mudou();
    }
    void btnOpenClick();
    void SaiaTemporariamenteDoCaixa();
    void SaiaDaTelaDeVendas();
    // Closes the screen without going back to the register list.
    void FecheTela();
    bool CaixaIndisponivel(bool avisar);

    // --- Complementary sales of a shift closing -----------------------------------------------
    // Run once as the screen opens: in the electronic-document modes, sells what this machine's
    // closing marked for the register and tells the operator when that failed. True when nothing
    // was marked or everything was sold and found stored.
    bool StartAUTOMACAOTimer();
    bool EmitaVendasComplementaresFechamento(int32_t caixa);
    // With `quantidadeAutomacao` the item carries its litres as the automation's too.
    bool RegistreItemVendaComplementar(const QString& codigo, Valor encerrante, Valor valor, Valor preco,
                                       Valor quantidade, bool quantidadeAutomacao = false);
    bool FecheEConfiraVendaComplementar();
    // Closes the document in cash; true when it was found stored with its total.
    bool FecheEConfiraCupomFechamento(int esperaMs = 0);
    bool FecheVendaEmDinheiro();
    bool EmitindoVendasComplementares = false;
    // The closing pays in cash by itself, without the operator.
    bool FechamentoAutomaticoDinheiro = false;

    // --- Coupons of a shift closing on a fiscal printer -----------------------------------------
    // One coupon in cash per totalizer-difference line (þnozzle record codeþþlitresþþtotalizerþ);
    // 0 all emitted, 1 refused before any coupon, 2 a coupon could not be opened, 3 its items or
    // 4 its closing failed. `diferenca` marks the coupons as the closing's (customer -1000).
    int EA_EmitaCuponsDiferencaEncerrantes(const QStringList& linhas, bool diferenca);
    // One coupon in cash with every counted-stock shortage (þproduct record codeþþquantityþ);
    // the results as above, 0 also when there is nothing to sell.
    int EA_EmitaCupomEstoquesDigitados(const QStringList& linhas);
    void EA_GraveLogVolumeRemanescente(const QString& linha);
    bool EmitindoCuponsFechamento = false;

    // --- Sale state read by the other parts ----------------------------------------------------
    bool ClienteSelected = false;
    // The fleet associate identified before the coupon (Ctrl+F10): his account's lines as the
    // back office answered them, and his key; the sale on account is registered with them.
    QStringList DadosFrota;
    int32_t AssociadoFrota = 0;
    void IdentifiqueAssociadoFrota();
    // A fleet card typed in the code field before the coupon: the associate asked of the back
    // office (refusals shown) and, when found, the identification screen opened with his data.
    void IdentifiqueClienteFrota(const QString& identificacao);
    // The customer the distributor's card named at the payment, with the plate and odometer the
    // card took: identified, his address in the information line; with modeloDFe the document's
    // model follows him (DefinaModeloDFeCliente, the card's step "PASSO : 3"). False when his
    // record cannot be read.
    bool IdentifiqueClienteCartaoDistribuidora(int32_t indice, const QString& placa, const QString& odometro,
                                               bool modeloDFe = false);
    // An electronic-document till's model once a customer was identified: the terminal's own
    // model again, or NF-e (with the operator told) when the customer's record asks for it; the
    // step's line in the document log, the model on the mode panel. Nothing on other tills.
    void DefinaModeloDFeCliente(const QString& passo);
    // The identification screen over the logic `prepare` filled; its registration hands the
    // associate and his company to the sale.
    void exibaIdentificacaoFrota(IdentificacaoFrota& logica, const std::function<void()>& prepare);
    // A customer with special prices identified after the first item cannot use them: the
    // operator is told (the box closing by itself after `segundos`, 0 never) and the customer's
    // identification undone. False when he has no such table.
    bool RecuseTabelaEspecialTardia(int32_t codigoPemu, int segundos);
    // The identified customer's record as the identification read it, and the special-price
    // table of the customer or of the pre-selected payment form.
    RegCliente ClienteVenda;
    TabelaPrecoEspecial PrecosEspeciais;
    // A special-price table prices this sale (the customer's or the payment form's).
    bool TemTabelaPrecoEspecial() const {
        return !PrecosEspeciais.PrecosEspeciaisProduto.isEmpty() || !PrecosEspeciais.PrecosEspeciaisGrupoChave.isEmpty();
    }
    bool APrazoContingenciaAutorizada = false;
    bool ModoVendaPOS = false;  // the sale came paid from a handheld terminal
    // The fueling paid on a handheld terminal, its price, the seller who took the payment there
    // (back-office code) and the payments taken, one line each; the document holds it alone.
    int32_t AbastecimentoQuitadoPOS = 0;
    Valor PrecoQuitadoPOS;
    int32_t VendedorPOS = 0;
    QStringList PagamentosPOS_NSU, PagamentosPOS_Valores, PagamentosPOS_Formas;
    // The payment form fixed for the document (record index); 99999999: paid on a handheld terminal.
    int32_t FormaPagamentoDefinida = 0;
    void LimpeQuitacaoPOS();
    bool ClienteDoAbastecimento = false;  // the identified customer came with a fueling
    QString ClienteSelecionado;  // "CLIENTE: " + the customer field, while identified
    QString DescricaoVeiculo;
    bool Cliente_VendaDeItemComPrecoEspecial = false;
    int32_t FormaPagamentoPreSelecionada = 0;
    // The sale's payment preference ("PADRAO", "CRE", "DEB", "DIN"); empty when none.
    QString PreferenciaFormaPgto;
    // A fuel unit price fixed for the sale (0 none): the first fuel item it lowers takes it.
    Valor PrecoFixoCombustivel;
    // The sale's copy of the setting that closes a sale with special prices as a credit note.
    bool NotaPrazoObrigatoria = false;
    // The original and special prices beside the item, and the help to type the pump's amount.
    struct PainelPrecoEspecial {
        bool visivel = false;
        QString PrecoEspecial_1, PrecoEspecial_Valor_1, PrecoEspecial_2, PrecoEspecial_Valor_2;
        bool pnHelp = false;
    };
    const PainelPrecoEspecial& pnPrecoEspecial() const { return pnPrecoEspecial_; }
    // The unit price shows a special price (painted light yellow).
    bool VendaFinalEspecial() const { return vendaFinalEspecial_; }
    bool ModoPREVenda = false;
    // A register was just chosen on a pre-sale terminal: its seller is asked once the screen is up.
    bool IdentificacaoVendedorPendente = false;
    bool RegistrandoItensFicha = false;  // a consumption tab's items are being entered
    bool ModoSerieD = false;
    // The série D invoice the payment registered: its number and its day (the closing stores
    // today's until the invoice's date is known).
    int64_t NumeroSerieD = 0;
    int32_t DiaMovimentoSerieD = 0;
    bool ModoNFe = false;
    bool FechandoCupom = false;
    int32_t ProximoNumeroKIT = 1;
    int32_t TipoProdutoCupom = -1;
    int32_t CombustivelCupom = 0;
    Valor DataHoraInicioCupom;
    int32_t QEVO_CodigoGravacao_Abastecimento = -1;
    FuncionarioVenda OperadorCaixa;
    int32_t IndiceOperador = 0;
    QString NomeOperador;
    Valor GrandeTotalAbertura;
    bool GrandeTotalAberturaLido = true;
    // "GT abertura CF R$ " and the total, or that it was not read.
    QString DicaGrandeTotalAbertura() const;
    int SegundosInatividade = 0;
    int SegundosOciosos = 0;
    // An automatic emission sells and closes without the operator; the panel works meanwhile.
    bool EmissaoAutomaticaEmAndamento = false;
    bool ProcessandoPainel = false;
    bool EmitindoCupomAutomaticamente_ReducaoZ = false;
    bool vendaPagaNoPOS() const override { return ModoVendaPOS; }
    // The cashback partner's sale of the document being opened, and its consumer.
    void limpeTextosParceiro() override;
    void identifiqueParceiroCashback() override;
    bool emissaoAutomaticaFechamento() const override {
        return EmissaoAutomaticaEmAndamento || EmitindoVendasComplementares || EmitindoCuponsFechamento;
    }
    // The discount (negative) or increase on the subtotal given before the payment; the printer
    // and the stored coupon take it.
    Valor DescontoAcrescimo;
    Valor DescAcres() const override { return DescontoAcrescimo; }
    // The card data of the four payment lines as the payment screen left them; stored with the
    // coupon's payment rows.
    QStringList DadosCartao;
    // The distributor card's text of each payment line (empty for the others), stored with the
    // coupon's payment rows so that a transaction left untied can find its coupon again.
    QStringList DadosDistribuidora;
    // The consumer of the fiscal document identified at the payment (CONSUMIDOR_CUPOM), 0 none.
    int32_t ConsumidorCupomID = 0;

    // --- The header before the first item (cabecalho_venda.cpp) -------------------------------
    // The seller of the sale typed in the header.
    FuncionarioVenda VendedorVenda;
    bool VendedorIdentificado = false;
    QString CNPJCPF() const { return CNPJCPF_; }  // "CNPJ" or "CPF" beside the document
    bool pnValeFreteVisivel() const { return pnValeFrete_; }
    // The identified customer's plates (plate, vehicle), the row chosen and whether they show.
    const QList<QPair<QString, QString>>& ListaPlacas_Cliente() const { return ListaPlacas_Cliente_; }
    int linhaListaPlacas() const { return linhaPlacas_; }
    bool listaPlacasVisivel() const { return listaPlacasVisivel_; }
    // Ctrl+U: the station sells stock to its own customer record at cost, on an NF-e.
    void IniciarTransposicaoEstoque();
    bool transposicaoEstoqueVisivel() const override { return pnTransposicaoEstoque_; }

    // The customer identification hands its fields to the screen, or takes them away.
    void definaCamposCliente(const QString& cliente, const QString& cnpj, const QString& placa,
                             const QString& odometro, const QString& ie, const QString& info);
    // The série D invoice registered at the payment: its number shown as the document's, its
    // day, its seller and its consumer (a registered customer identified, or a free name).
    void AssumaNotaSerieD(int32_t numero, int32_t dia, const QString& codVendedor, bool clienteRegistrado,
                          const RegCliente& cliente, const QString& nome, const QString& documento,
                          const QString& placa, const QString& odometro);
    // The seller the payment screen identified becomes the sale's: its header field, record and
    // mark (the store takes the header's seller).
    void AssumaVendedorPagamento(const QString& codigo, int32_t indice);
    // The item's special price under the sale's table: the price, whether it may be sold on
    // credit, and true when a rule gave the price.
    bool ReturnPrecoEspecial(const RegProduto& produto, Valor base, Valor& preco, bool& prazoPermitido) const {
        return ReturnPrecoEspecial(PrecosEspeciais, produto, base, preco, prazoPermitido);
    }
    // The same under another table (a payment form's, at the payment screen).
    static bool ReturnPrecoEspecial(const TabelaPrecoEspecial& tabela, const RegProduto& produto, Valor base,
                                    Valor& preco, bool& prazoPermitido);

    // --- TelaVendasCupom ----------------------------------------------------------------------
    QString Cliente() const override { return texto(CampoVenda::Cliente); }
    QString CNPJ() const override { return texto(CampoVenda::CNPJ); }
    QString Placa() const override { return texto(CampoVenda::Placa); }
    QString Odometro() const override { return texto(CampoVenda::Odometro); }
    QString IE() const override { return texto(CampoVenda::IE); }
    QString Info() const override { return texto(CampoVenda::Info); }
    void limpeInfo() override { campos_[size_t(CampoVenda::Info)].texto.clear(); }
    QString CodVendedor() const override { return texto(CampoVenda::CodVendedor); }
    QString FuncResp() const override { return PDV_FuncResp_; }
    QString CupomNumero() const override { return CupomNumero_; }
    ContextoCupomSQL contextoSQL() const override;
    void mostreCupomNumero(const QString& texto) override;
    int32_t caixa() const override { return turno_.Chave; }
    int32_t operadorCodigo() const override { return OperadorCaixa.CodigoPemu; }
    bool clienteIdentificado() const override { return ClienteSelected; }
    int32_t clienteCodigo() const override { return ClienteSelected ? ClienteVenda.leia<"INDEXFIELD">() : -1; }
    int32_t clienteCodigoPemu() const override { return ClienteSelected ? ClienteVenda.leia<"CODIGOPEMU">() : -1; }
    int32_t clienteAssociado() const override { return AssociadoFrota; }
    int32_t clienteSemIdentificacao() const override { return clienteDiferenca_ ? -1000 : -1; }
    QString clienteNome() const override { return ClienteSelected ? ClienteVenda.leia<"NOME">() : Cliente(); }
    bool modoContaCliente() const override { return ModoPREVenda; }
    bool modoSerieD() const override { return ModoSerieD; }
    int64_t numeroSerieD() const override { return NumeroSerieD; }
    int32_t diaMovimentoSerieD() const override { return DiaMovimentoSerieD; }
    bool modoNFe() const override { return ModoNFe; }
    // On an electronic-document till the NF-e registration closes its sales as NF-e (kind 0).
    int tipoDFeVenda() const override;
    // The recipient of the NF-e issued for the sale becomes its customer on the screen: the
    // customer record only when the issue form found it in the customer file.
    void AssumaDestinatarioNFe(bool identificado, const RegCliente& cliente, const QString& nome,
                               const QString& documento, const QString& ie);
    Valor SubTotal() const override;
    QStringList textosInfoAbastecimentos() const override;
    SituacaoCaixaVenda situacaoCaixa(int32_t caixa) const override;
    void volteListaCaixas() override { SaiaDaTelaDeVendas(); }
    void StComunicando(uint16_t modo) override { comunicando_ = modo != 0; }
    void StCupomAberto(uint16_t modo) override { (void)modo; }
    void habiliteBtnOpen() override { btnOpen_ = true; }
    void telaVendendo(int32_t coo) override;
    // The kitchen notes of the items, one row per characteristic, for the stored coupon.
    QVector<CaracteristicaItem> caracteristicasItens() const override;

    // "+" on the grid in food mode: the production characteristics of the item on that row picked
    // and kept in its characteristics column; true when they changed.
    bool AssocieCaracteristicasItem(int linha);
    // The account item's production status (10 for a cancelled item), also kept in memory; false,
    // status -1, when the account has no such item or it cannot be read.
    bool ReturnStatusProducaoItem(uint16_t numeroItem, int32_t& status, int64_t conta);
    // On a pre-sale till whose back office asks for them, the settings of the account are edited
    // before its first item (the item keys call it first); true when they were.
    bool DefinaContaClienteAntesDoItem();
    // The settings of the account loaded in the sale, with the sale's items for its conference.
    void EditeDefinicoesContaNaTela();

private:
    EdicaoVenda& edite(CampoVenda c) { return campos_[size_t(c)]; }
    void definaTexto(CampoVenda c, const QString& texto);
    void habilite(CampoVenda c, bool habilitado) { edite(c).habilitado = habilitado; }
    void selecione(CampoVenda c) { edite(c).selecionado = true; }
    void mudou();
    // Keys being handled, one inside another: their refreshes wait for the outermost's end.
    class MudancasAdiadas;
    int adiamentos_ = 0;
    bool mudancaPendente_ = false;
    static int frmMainNumeroPDV();
    // The free state. The open-document rows go only with the screen's own sale: a screen just
    // created or moved to another shift has none, and rows found then belong to a document a
    // crash left, which the recovery finishes.
    void prepareNovaVenda(bool apagarDocumentoAberto);
    // Once the screen waits for the operator again: the next item's write transaction started
    // (with the next opening's header's, at a new sale), and rolled back when its time is up unused.
    static void adianteTransacaoProximoItem(bool comAbertura = false);

    // The header's handlers.
    enum class IdentificacaoCabecalho { Codigo, Placa, Lista };
    void ClienteKeyPress(QChar& tecla);
    void IdentifiqueClientePorCodigo(const QString& texto);
    void IdentifiqueClientePorPlaca(const QString& texto);
    void EscolhaClienteNaLista(const QString& texto);
    void PreenchaCabecalhoCliente(const RegCliente& r, IdentificacaoCabecalho como, const QString& placaDigitada);
    void ListePlacasCabecalho();
    void PlacaKeyDown(int& tecla);
    void ListaPlacasKeyDown(int& tecla);
    void ListaPlacas_ClienteKeyPress(QChar& tecla);
    void OdometroExit();
    void OdometroKeyPress(QChar& tecla);
    void CodVendedorKeyPress(QChar& tecla);
    void CodVendedorExit();
    // The transposition's panel hidden and the printer port and document kind it took back.
    void EncerreTransposicaoEstoque();

    // Key handlers.
    bool FormKeyDown(int& tecla, Qt::KeyboardModifiers modificadores);
    bool FormKeyPress(QChar& tecla);
    bool teclaCampo(int& tecla, Qt::KeyboardModifiers modificadores);
    void CodKeyPress(QChar& tecla);
    void CodKeyDown(int& tecla, Qt::KeyboardModifiers modificadores);
    void CodEnter();
    void CodChange();
    void DescKeyPress(QChar& tecla);
    void DescEnter();
    void QdeKeyPress(QChar& tecla);
    void QdeChange();
    void QdeEnter();
    void TotalKeyPress(QChar& tecla);
    void TotalChange();
    void TotalEnter();
    void VendedorITEMExit();
    // The unit price (paineis_tela.cpp).
    void VendaFinalExit();
    void VendaFinalKeyPress(QChar& tecla);
    void VendaFinalChange();
    void ToDelKeyPress(QChar& tecla);
    void ListaKeyDown(int& tecla);
    void ListaKeyPress(QChar& tecla);
    // The food account loaded in the sale (its key), 0 for none.
    int64_t contaFoodNaTela() const;
    void saiaDoCampo(CampoVenda campo);
    void entreNoCampo(CampoVenda campo);
    bool teclaValor(QChar& tecla, const std::function<void()>& calcule);
    void vendedorDoOperador();

    // The keyboard commands.
    void F5_CanceleUltimoItem();
    void F6_EscolhaItemCancelar();
    void moduloIndisponivel(const QString& modulo);
    bool guardaCC();
    bool guardaCT();
    bool guardaSA();
    bool guardaCX();

    // Code field.
    bool detecteBico(const QString& texto);
    bool etiquetaBalanca(QString& texto);
    void procureProduto();
    bool carregueProduto(int32_t indice, Valor valorDigitado);
    // The special price of the item just prepared; false when the item may not be sold.
    bool apliquePrecoEspecial(const RegProduto& produto);
    void ProcureProdutoPorDescricao(const QString& texto);
    // The seller typed in the code field (by his code, or chosen in the list started at the
    // text); false when nobody was identified. The code field is emptied.
    bool IdentifiqueVendedorPeloCodigo();
    void prepareKit(const RegProduto& kit);
    void VendaComoKIT();
    int CodigoBarrasProdutoOuKIT(int32_t indiceProduto, Valor codigo, RegProduto& kit) const;
    bool grupoBloqueado(const RegProduto& produto);
    void reset();
    void mostreProcurando(bool procurando);
    void aposQuantidadePreDefinida();

    // Registration.
    bool registreItem();
    bool vendaNaImpressora(RegCupomProduto& item, bool imprimirDesconto, Valor desconto, bool imprimirAcrescimo,
                           Valor acrescimo);
    // With somarFCP the item holds the product's own rate and comes back with the FCP rate in
    // force added, read in the same transaction as its row.
    // aliquotaFCPLida: the FCP rate in force, when the item's reading already took it.
    bool graveItemDocumento(RegCupomProduto& item, bool podeAbandonar, bool somarFCP = false,
                            std::optional<Valor> aliquotaFCPLida = std::nullopt);
    void desfacaItem(const RegCupomProduto& item, bool linhaGravada);
    bool abraDocumento();
    bool abraNaImpressoraEmUso();
    // The columns of an item's row that come from the entry, not from its record.
    struct ColunasEntrada {
        QString chaveAutomacao, descontoAcrescimo, kit, preVenda;
        QString ficha, nomeFicha, pedido;
    };
    ColunasEntrada colunasEntrada() const;
    // Without the product the tax columns stay empty.
    void preenchaLinha(int linha, const RegCupomProduto& item, const RegProduto* produto, const ColunasEntrada& entrada);
    bool atualizeCanceladoNoBanco(uint16_t numero);

    // Kits: the kit registration drives the screen through this adapter (kit_venda.cpp).
    friend class KitNaTela;
    // Consumption tabs: their items entered through this adapter (ficha_venda.cpp).
    friend class FichaNaTela;
    // Habilis quotes and oil-change orders: their items entered through this adapter (orcamentos_venda.cpp).
    friend class OrcamentoNaTela;
    bool AddKITProduto();
    // No till is counting the shop's stock (its control file is free).
    bool InventarioLivre();

    // State.
    TurnoVenda turno_;
    DocumentoVenda buffer_;
    ListaItens lista_;
    LeituraEstoqueDisponivel estoqueDisponivel_;  // the shop stock read item after item
    std::array<EdicaoVenda, size_t(CampoVenda::Info) + 1> campos_{};
    CampoVenda foco_ = CampoVenda::Nenhum;
    bool mudandoFoco_ = false;

    QString lCodigo_ = QStringLiteral("Código");
    QString TipoBico_ = QStringLiteral("Tipo");
    QString PrecoUnit_ = QStringLiteral("Preço unitário");
    QString lNomeVendedor_;
    QString NomeVendedorCupom_;
    int32_t codPemuVendedorItem_ = 0;
    QString DescAcresITEM_ = QStringLiteral("0,00");
    int32_t ProdutoCOD_ = 0;
    QString VendendoKIT_ = QStringLiteral("N");
    int32_t SequencialKIT_ = 0;
    QString CodigoPV_ = QStringLiteral("0");
    // The quote (grid column 27) and the tab reference and text (columns 14 and 15) of the item
    // being entered from a quote or an oil-change order.
    QString OrcamentoHabilis_, FichaReferencia_, FichaDescricao_;
    std::unique_ptr<ListaOrcamentosHabilis> orcamentosHabilis_;
    QString ChaveAbastecimento_, EncerranteAutomacao_, QdeAutomacao_, HoraAutomacao_, DataAutomacao_;

    QString SubTotal_ = QStringLiteral("0,00");
    // The figure of the subtotal's text, read a dozen times per item: kept beside the text it
    // was read from.
    mutable QString subTotalLido_ = QStringLiteral("0,00");
    mutable Valor valorSubTotalLido_;
    bool subTotalAberto_ = false;
    QString PDV_Impostos_ = QStringLiteral("0,00");
    QString PDV_QdeItens_;
    QString CupomNumero_ = QStringLiteral("00000000");
    QString PDV_StatusMSG_ = QStringLiteral("CAIXA LIVRE");
    QString PDV_NumeroECFHint_;
    QString PDV_FuncResp_;
    QString pnTreinamento_;
    bool pnTreinamentoVisivel_ = false;
    QString mensagemUsuario_;
    bool ajudaComandos_ = false;
    bool pnDescontoItem_ = false;
    int paginaOpcoes_ = 0;
    bool cupomVisivel_ = true;
    bool btnOpen_ = true;
    bool comunicando_ = false;
    Valor totalVendaBruta_;
    QString codigosAutomacao_;

    // The item under entry.
    RegProduto ItemAtual;
    RegBico bicoAtual_;
    Valor PrecoUnitarioItem, PrecoEspecialItem, PrecoReferenciaItem;
    Valor QdePreDefinida = Valor::deInteiro(-1);
    bool EtiquetaBalanca = false;
    bool ProcessandoCodigo = false;
    bool RegistrandoItem = false;
    // The item's own look found no station closing this shift, with the operator asked that many
    // times: the opening the same item makes takes it instead of looking again.
    struct LivreDeFechamento {
        int32_t turno = 0;
        uint64_t pedidos = 0;
    } livreVisto_;
    bool VendendoItensKIT = false;
    bool VenderUmaUnidade = false;
    int32_t AbastecimentoSelecionado = -1;
    bool ProntoParaRegistrar = false;
    bool AbertoComEncerrantesMemorizados = false;
    bool marcaBico_ = false;
    Valor precoBicoEscolhido_;  // a typed nozzle's price picked among its several; 0 none
    bool VerificouReducaoZAutomatica = false;
    Valor quantidadeComplementar_;  // the quantity the screen registered for a complementary sale
    bool clienteDiferenca_ = false;  // the coupon sells a closing's totalizer difference

    QString CNPJCPF_ = QStringLiteral("CNPJ");
    bool pnValeFrete_ = false;
    QList<QPair<QString, QString>> ListaPlacas_Cliente_;
    int linhaPlacas_ = 0;
    bool listaPlacasVisivel_ = false;
    bool pnTransposicaoEstoque_ = false;
    int portaECFTransposicao_ = 0, tipoDFeTransposicao_ = 0;

    PainelPrecoEspecial pnPrecoEspecial_;
    bool vendaFinalEspecial_ = false;
    PaineisModo paineisModo_;
    bool fechada_ = false;
    bool timerInatividade_ = false;
    bool timerIdentificacaoOperador_ = false;
    bool timerEmissaoAutomatica_ = false;
    QString pnEA_Timer_;
    std::function<void()> emissaoAutomatica_;  // the pump panel's run, handed in with the count
    InfoDFe infoDFe_;
};

// The sales screen's logic while the screen exists (the one global instance); nullptr otherwise.
TelaVendas* telaVendas();
void registreTelaVendas(TelaVendas* tela);
