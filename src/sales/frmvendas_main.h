#pragma once
// The sales screen ("Tela de Vendas"): the full-screen window over TelaVendas. It draws the
// sale's state (entry fields, item grid, subtotal, taxes, item count, status line, mode panel,
// bars) and forwards every key and click to the logic; it holds no rule of its own.
#include "common/dialogs/definicao_cores.h"
#include "data/records/layouts_cupom.h"
#include "sales/campos_venda.h"
#include "sales/servicos_vendas.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class CabecalhoGrade;
class FundoCampos;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;
class QFrame;
class QStackedWidget;
struct PainelDFe;
class QHBoxLayout;
class QScrollBar;
class MenuTouchVendas;
class RotuloAjustavel;
class TelaVendas;
class PaineisTelaVendas;
class TfrmVendas_HELPComandos;
class TfrmVendas_Orcamento_HABILIS;

class TfrmVendas_Main final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Main";

    explicit TfrmVendas_Main(const TurnoVenda& turno, QWidget* pai = nullptr);
    ~TfrmVendas_Main() override;

    TelaVendas& logica() { return *logica_; }
    // The state drawn again on the widgets, every part of them.
    void atualize();
    // What moved since the last redraw drawn again (after each key): the grid's rows, a field's
    // style sheet and the status words' fit are redone only when what they show changed.
    void atualizeMudancas();

    // The screen's parts, for tests and for the operator's script.
    QLineEdit* edicao(CampoVenda campo) const;
    QTableWidget* grade() const { return lista_; }
    // The colour painted behind a field (its background); invalid for a field the screen lacks.
    QColor fundoCampo(CampoVenda campo) const;
    // What the redraws after the keys did again: the grid's rows built, a field's background
    // changed, the status words fitted to their room, the grid's titles measured. Each follows
    // what changed, not the keys.
    struct Redesenhos {
        int grade = 0, fundosCampos = 0, ajustesStatus = 0, medidasTitulos = 0;
    };
    Redesenhos redesenhos() const;
    QLabel* rotuloSubTotal() const { return subTotal_; }
    QLabel* rotuloStatus() const { return status_; }

    // The panel of the electronic document just issued (number, total and QR code of the
    // request), over the lower end of the item grid and as wide as it; it never takes the
    // keyboard from the code field.
    void ExibaInfoDFe(const QString& idSolicitacao, const RegCupom& cabecalho);
    QFrame* pnDFeInfo() const { return pnDFeInfo_; }
    // The electronic-document status panel (spooler, series, printer, environment, on-line or
    // contingency, documents waiting; the SAT's page in SAT mode), shown only in those modes and
    // refreshed from the spooler's row while the screen is up.
    void MostrePainelDFe(const PainelDFe& painel);
    QFrame* pnDFeStatus() const { return pnDFe_Status_; }
    QLabel* rotuloDFe(const QString& nome) const;
    // While the back office's TCP link updates the data: "Atualizando dados..." on the top bar.
    void MostreAvisoAtualizacao(bool ativo);
    // While a request waits on the file-based PDV server: the waiting panel with its text.
    void MostreEsperaServidor(bool mostrar, const QString& texto);
    QLabel* avisoAtualizacao() const { return PDV_lPemuInfo_; }
    QLabel* esperaServidor() const { return pnEsperaServidor_; }

    // Paints the screen with a scheme's colours: the one of the terminal's colour file when the
    // screen opens (and the stand-alone one after it), each scheme the chooser previews.
    void ApliqueCoresTema(int esquema);
    int esquemaCores() const { return esquema_; }
    const CoresTema& coresTema() const { return cores_; }
    QFrame* barraLogo() const { return topo_; }
    // Where the panel of the coupons waiting for the handheld terminals lies (window
    // coordinates): over the lower end of the grid's place, the grid above it; 0 while hidden.
    int topoPainelPOS() const { return topoPainelPOS_; }
    int alturaPainelPOS() const { return alturaPainelPOS_; }
    // The picture, buy-also, network and price-notice panels; the help panel.
    PaineisTelaVendas& paineis() const { return *paineis_; }
    TfrmVendas_HELPComandos* ajudaComandos() const { return ajudaComandos_; }
    // "Fichas de Consumo" while the quotes are listed; nullptr otherwise. It stands over the right
    // edge of the picture's area (the status panel), as wide as the nozzles' panel, beside the
    // help panel.
    TfrmVendas_Orcamento_HABILIS* orcamentosHabilis() const { return orcamentos_; }
    // The fields' colour while the quotes are listed.
    static inline const QColor CorCamposOrcamentos{0, 48, 84};
    // The fuelings list and the product picture out of the way of a panel put over them.
    void OculteListaVisualAbastecimentos();

    // The touch screen of the customer-account mode: the button grid, the command row, the
    // keypad and the item strip beside the item grid. Laid out once, when the mode is entered.
    void MonteTelaTouch();
    MenuTouchVendas* menuTouch() const { return touch_.get(); }
    QTableWidget* Touch_TopMenu() const { return touchTopo_; }
    QWidget* teclaTouch(const QString& nome) const;

protected:
    bool event(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void monteTela();
    QLineEdit* crieEdicao(CampoVenda campo, FundoCampos* pai);
    QLabel* crieRotulo(const QString& texto, QWidget* pai, int tamanho, bool negrito = false);
    // The top bar's labels in the forms that let the whole bar fit its width.
    void ajusteTopo();
    RotuloAjustavel* crieRotuloAjustavel(const QStringList& textos, QWidget* pai, int tamanho, bool negrito = false);
    template <typename Rotulo>
    Rotulo* formeRotulo(Rotulo* r, int tamanho, bool negrito);
    void atualizeLista();
    int paginaAjuda() const;  // the help page of the field being typed
    QColor corCampo() const;  // the fields, a shade above the background
    // The item grid's font, and the width its item lines need in it.
    void definaFonteLista(int pontos);

    std::unique_ptr<TelaVendas> logica_;
    std::array<QLineEdit*, size_t(CampoVenda::Info) + 1> edicoes_{};
    QTableWidget* lista_ = nullptr;
    CabecalhoGrade* cabecalho_ = nullptr;
    QLabel *lCodigo_ = nullptr, *tipoBico_ = nullptr, *precoUnit_ = nullptr, *nomeVendedor_ = nullptr;
    QLabel *subTotal_ = nullptr, *impostos_ = nullptr, *qdeItens_ = nullptr, *status_ = nullptr;
    QLabel *hora_ = nullptr, *modo_ = nullptr, *mensagem_ = nullptr;
    RotuloAjustavel *tituloTela_ = nullptr, *nomeLoja_ = nullptr, *data_ = nullptr;
    std::array<int, 3> rolagemLista_{-1, -1, -1};  // the rows, current row and room the grid was last scrolled for
    // What the grid's rows were last built from: the list's revision, its focus and the colours.
    struct DesenhoGrade {
        uint64_t revisao = 0;
        bool focada = false;
        QRgb fundo = 0, selecao = 0;
        bool operator==(const DesenhoGrade&) const = default;
    };
    DesenhoGrade desenhoGrade_;
    Redesenhos redesenhos_;
    // The panel that paints each field's background.
    std::array<FundoCampos*, size_t(CampoVenda::Info) + 1> fundos_{};
    bool statusAjustado_ = false;
    bool atualizacaoNaFila_ = false;  // the folded redraw's event posted and not yet delivered
    // The bar's width and contents its labels were last fitted to: its width, then each widget's
    // (-1 hidden, -2 a label of several forms, whose first text is in textos).
    struct ChaveTopo {
        QList<int> larguras;
        QStringList textos;
        bool operator==(const ChaveTopo&) const = default;
    };
    ChaveTopo chaveTopo_;
    QLabel *caixa_ = nullptr, *funcResp_ = nullptr, *numeroECF_ = nullptr, *cupomNumero_ = nullptr, *versao_ = nullptr;
    QLabel* rotuloExcluir_ = nullptr;
    // The header before the first item: the document's caption, the seller's name, the
    // vehicle, the customer's plates and the stock-transposition notice.
    QLabel *lCNPJCPF_ = nullptr, *vendedorNome_ = nullptr, *descricaoVeiculo_ = nullptr, *placasCliente_ = nullptr,
           *pnTransposicaoEstoque_ = nullptr;
    QLabel *pnPrecoEspecial_ = nullptr, *pnHelp_ = nullptr;
    QFrame* ajuda_ = nullptr;
    bool fotoSobAjuda_ = false;  // the picture hidden while the key list is up
    QFrame *topo_ = nullptr, *painelStatus_ = nullptr, *painelSubTotal_ = nullptr, *titulo_ = nullptr, *baixo_ = nullptr;
    CoresTema cores_ = DefinirCoresTema(0);
    int esquema_ = 0;
    QTimer *timerInatividade_ = nullptr, *timerOperador_ = nullptr, *timerRelogio_ = nullptr;
    QTimer* timerEmissaoAutomatica_ = nullptr;
    QLabel* pnEA_Timer_ = nullptr;  // the automatic emission's countdown
    bool atualizando_ = false;

    void atualizeTouch();
    QHBoxLayout* centro_ = nullptr;
    QWidget* abastecimentos_ = nullptr;
    std::unique_ptr<MenuTouchVendas> touch_;
    QWidget* painelTouch_ = nullptr;
    QTableWidget *touchMenu_ = nullptr, *touchTopo_ = nullptr;
    QScrollBar* touchScroll_ = nullptr;
    QFrame* menuItens_ = nullptr;
    PaineisTelaVendas* paineis_ = nullptr;
    TfrmVendas_HELPComandos* ajudaComandos_ = nullptr;
    QLabel* pnModoSerieD_ = nullptr;
    void atualizeOrcamentos();
    TfrmVendas_Orcamento_HABILIS* orcamentos_ = nullptr;
    QWidget* listaVisualAbastecimentos() const;
    QWidget* painelBicos() const;
    // The background of the screen's own edit fields (the focused one keeps its colour).
    void pinteCampos(const QColor& cor);
    // What pinteCampos last gave them: a field the focus left goes back to it (its palette then
    // holds the focus colour its sheet gave it).
    QColor fundoCampos_;

    QWidget* celulaLista_ = nullptr;
    int topoPainelPOS_ = 0, alturaPainelPOS_ = 0;

    void monteInfoDFe();
    void monteStatusDFe();
    void carregueInfoDFe(const QString& idSolicitacao);
    QFrame *pnDFeInfo_ = nullptr, *pnDFeInfo_Shape_ = nullptr, *pnDFeInfo_Line_ = nullptr;
    QLabel *pnDFeInfo_lblNumeroDoc_ = nullptr, *pnDFeInfo_lblValor_ = nullptr, *pnDFeInfo_Img_ = nullptr;
    QFrame *pnDFe_Status_ = nullptr, *pnNFCe_Contingencia_ = nullptr;
    QStackedWidget* pnDFe_Status_Pages_ = nullptr;
    QTimer* timerStatusDFe_ = nullptr;
    QLabel *PDV_lPemuInfo_ = nullptr, *pnEsperaServidor_ = nullptr;
    // Watches the clicks of the whole application while the panel is up.
    QObject* cliqueInfoDFe_ = nullptr;
};

// The screen while it exists (one global instance); nullptr otherwise.
TfrmVendas_Main* frmVendas_Main();

// Creates the sales screen on the shift, runs its start-up checks and shows it (a screen already
// up takes the shift). nullptr when the checks closed it; resultado tells whether the program
// must end.
TfrmVendas_Main* AbraTelaVendas(const TurnoVenda& turno, QWidget* pai, ResultadoAbertura* resultado = nullptr);
