#include "sales/frmvendas_main.h"
#include "sales/frmvendas_orcamento_habilis.h"
#include "sales/lista_orcamentos_habilis.h"

#include "dfe/formularios/reimpressao_dfe.h"
#include "payment/frmpendentes_pos.h"
#include "sales/frmvendas_paineis.h"
#include "sales/rotulo_ajustavel.h"
#include "sales/tela_vendas.h"
#include "sales/touch/menu_touch.h"

#include "common/atualizacao_adiada.h"
#include "common/calendario.h"
#include "common/controles.h"
#include "common/dialogs/frmteclado.h"
#include "common/estado.h"
#include "common/formularios.h"
#include "common/parada.h"
#include "common/relogio.h"
#include "common/valores.h"

#include <QLayout>
#include <QList>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QFontMetrics>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// The grid's titles: their height is fixed, and the grid asks for their size hint at each layout
// of its rows (a row per item) though nothing of it is used. It is worked out again when the titles,
// their number, the font or the style change.
class CabecalhoGrade final : public QHeaderView {
public:
    explicit CabecalhoGrade(QWidget* pai) : QHeaderView(Qt::Horizontal, pai) {
        // As the grid's own titles.
        setSectionsClickable(true);
        setHighlightSections(true);
        connect(this, &QHeaderView::sectionCountChanged, this, [this] { dica_ = {}; });
        connect(this, &QHeaderView::sectionResized, this, [this] { dica_ = {}; });
    }
    QSize sizeHint() const override {
        if (!dica_.isValid()) {
            dica_ = QHeaderView::sizeHint();
            ++medidas;
        }
        return dica_;
    }
    void setModel(QAbstractItemModel* modelo) override {
        dica_ = {};
        QHeaderView::setModel(modelo);
        if (modelo) connect(modelo, &QAbstractItemModel::headerDataChanged, this, [this] { dica_ = {}; });
    }
    mutable int medidas = 0;

protected:
    void changeEvent(QEvent* evento) override {
        dica_ = {};
        QHeaderView::changeEvent(evento);
    }

private:
    mutable QSize dica_;
};

namespace {

// The status area's text: its size, and the least it takes to keep its words whole.
constexpr int PontosStatus = 20;
constexpr int PontosStatusMinimo = 12;

// A place shared by a main part and a panel at its lower end: the panel gets the height it asks
// for, up to four fifths of the place, the main part what is left above it (2 pixels apart).
// The panel adds nothing to the place's minimum, so it never makes the window taller.
class LayoutPainelInferior final : public QLayout {
public:
    LayoutPainelInferior(QWidget* pai, QWidget* principal, QWidget* painel) : QLayout(pai) {
        setContentsMargins(0, 0, 0, 0);
        addChildWidget(principal);
        addChildWidget(painel);
        itens_ = {new QWidgetItem(principal), new QWidgetItem(painel)};
    }
    ~LayoutPainelInferior() override { qDeleteAll(itens_); }

    // Told where the panel lies (in the place's coordinates; empty while hidden).
    std::function<void(const QRect&)> aoPosicionar;

    void addItem(QLayoutItem* item) override { delete item; }  // only the two parts
    int count() const override { return int(itens_.size()); }
    QLayoutItem* itemAt(int i) const override { return i >= 0 && i < itens_.size() ? itens_[i] : nullptr; }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < itens_.size() ? itens_.takeAt(i) : nullptr; }
    QSize sizeHint() const override { return itens_.isEmpty() ? QSize() : itens_[0]->sizeHint(); }
    QSize minimumSize() const override { return itens_.isEmpty() ? QSize() : itens_[0]->minimumSize(); }
    void setGeometry(const QRect& r) override {
        QLayout::setGeometry(r);
        if (itens_.size() != 2) return;
        QLayoutItem* painel = itens_[1];
        const int altura = painel->isEmpty() ? 0 : qMax(0, qMin(painel->widget()->sizeHint().height(), r.height() - r.height() / 5));
        const QRect lugarPainel(r.left(), r.top() + r.height() - altura, r.width(), altura);
        painel->setGeometry(lugarPainel);
        itens_[0]->setGeometry(QRect(r.left(), r.top(), r.width(), qMax(0, r.height() - (altura > 0 ? altura + 2 : 0))));
        if (aoPosicionar) aoPosicionar(altura > 0 ? lugarPainel : QRect());
    }

private:
    QList<QLayoutItem*> itens_;
};


TfrmVendas_Main* instancia = nullptr;

// Beside the scheme's colours: the orange of the focused field and of the selected row.
const QColor CorCampoFoco(255, 128, 64);
const QColor CorCampoDesabilitado(0x88, 0x98, 0xA8);
const QColor CorSelecao(255, 197, 138);
const QColor CorCancelado(255, 0, 0);
const QColor CorSubTotalAberto(255, 255, 0);

// The item grid's font on screens narrower than 1000 pixels.
constexpr int PontosListaPequena = 8;

QString hex(const QColor& c) { return c.name(); }

// A text's colour that changes as the sale goes, set on the widget's palette after its sheet (a
// sheet's polish gives the widget its first palette back): a new sheet would be parsed and
// polished again at each change.
void PinteTexto(QWidget* w, QPalette::ColorRole papel, const QColor& cor) {
    if (w->palette().color(papel) == cor) return;
    QPalette p = w->palette();
    p.setColor(papel, cor);
    w->setPalette(p);
}

QString textoTela(QString texto) { return texto.replace('\r', '\n'); }

// The fields' own sheet, set once: their background is painted behind them by their panel. A
// sheet's colour would polish the field again at each change of focus, twice an Enter.
const QString FolhaCampo = QStringLiteral("QLineEdit { background: transparent; padding: 0 6px; }");

}  // namespace

// A panel of the screen's fields that paints each field's background behind it: the focus moves
// by a repaint of the two fields' rectangles.
class FundoCampos final : public QFrame {
public:
    using QFrame::QFrame;
    // True when the colour changed.
    bool defina(QWidget* campo, const QColor& cor) {
        for (auto& [w, c] : cores_)
            if (w == campo) {
                if (c == cor) return false;
                c = cor;
                update(campo->geometry());
                return true;
            }
        cores_.emplace_back(campo, cor);
        update(campo->geometry());
        return true;
    }
    QColor cor(const QWidget* campo) const {
        for (const auto& [w, c] : cores_)
            if (w == campo) return c;
        return {};
    }

protected:
    void paintEvent(QPaintEvent* evento) override {
        QFrame::paintEvent(evento);
        QPainter p(this);
        for (const auto& [w, c] : cores_)
            if (w->isVisibleTo(this) && evento->rect().intersects(w->geometry())) p.fillRect(w->geometry(), c);
    }

private:
    std::vector<std::pair<QWidget*, QColor>> cores_;
};

namespace {

// A click anywhere on the sales screen hides the last document's panel; the click still goes
// where it was aimed.
class CliqueOcultaInfoDFe final : public QObject {
public:
    CliqueOcultaInfoDFe(QWidget& tela, TelaVendas& logica) : QObject(&tela), tela_(tela), logica_(logica) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::MouseButtonPress && objeto->isWidgetType() &&
            static_cast<QWidget*>(objeto)->window() == &tela_)
            logica_.OculteInfoDFe();
        return false;
    }

private:
    QWidget& tela_;
    TelaVendas& logica_;
};

// The QR code's side on the panel, and the white border kept around it for the readers.
constexpr int LadoQRCode = 132;
constexpr int MargemQRCode = 4;

}  // namespace

TfrmVendas_Main* frmVendas_Main() { return instancia; }

TfrmVendas_Main::TfrmVendas_Main(const TurnoVenda& turno, QWidget* pai) : QWidget(pai, Qt::Window | Qt::FramelessWindowHint), logica_(std::make_unique<TelaVendas>()) {
    instancia = this;
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Tela de Vendas"));
    resize(1024, 768);
    setFocusPolicy(Qt::StrongFocus);
    monteTela();
    ApliqueCoresTema(DefinicaoCores::EsquemaGravado());
    if (frmMain().ModoStandAlone) ApliqueCoresTema(99);
    instaleAplicacaoCoresTema([this](int esquema) { ApliqueCoresTema(esquema); });
    logica_->aoMudar = [this] { atualizeMudancas(); };
    // Before the event loop paints anything: above the repaint manager's own requests.
    // One such event in the queue at a time: keys handled without a pass of the event loop between
    // them (a scanner's code typed by a driver) find it still there, ahead of any paint.
    logica_->aoAdiarMudanca = [this] {
        if (atualizacaoNaFila_) return;
        atualizacaoNaFila_ = true;
        QCoreApplication::postEvent(this, new QEvent(EventoAtualizacaoAdiada()), Qt::HighEventPriority);
    };
    logica_->aoFocarTela = [this] { setFocus(); };
    logica_->aoExibirProduto = [this](const RegProduto* produto) { paineis_->ExibaProduto(produto); };
    logica_->aoAplicarTema = [this](int esquema) { ApliqueCoresTema(esquema); };
    logica_->aoExibirInfoDFe = [this](const QString& id) { carregueInfoDFe(id); };
    cliqueInfoDFe_ = new CliqueOcultaInfoDFe(*this, *logica_);
    logica_->aoFechar = [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); };
    logica_->definaTurno(turno);
    logica_->FormCreate();

    timerInatividade_ = new QTimer(this);
    timerInatividade_->setInterval(1000);
    connect(timerInatividade_, &QTimer::timeout, this, [this] {
        if (logica_->timerInatividadeAtivo()) logica_->TimerInatividadeTimer();
    });
    timerInatividade_->start();
    timerOperador_ = new QTimer(this);
    timerOperador_->setInterval(100);
    connect(timerOperador_, &QTimer::timeout, this, [this] {
        if (logica_->timerIdentificacaoOperadorAtivo()) logica_->TimerIdentificacaoOperadorTimer();
        if (touch_) touch_->TimerIdentificacaoVendedorTimer();
    });
    timerOperador_->start();
    timerRelogio_ = new QTimer(this);
    timerRelogio_->setInterval(5000);
    connect(timerRelogio_, &QTimer::timeout, this, [this] {
        timerRelogio_->stop();
        timerRelogio_->setInterval(paineis_->PDV_TimerRelogioTimer());
        logica_->PDV_TimerRelogioTimer();
        timerRelogio_->start();
    });
    timerRelogio_->start();
    // The clock shows the time as soon as the screen is up.
    paineis_->PDV_TimerRelogioTimer();
    timerEmissaoAutomatica_ = new QTimer(this);
    timerEmissaoAutomatica_->setInterval(1000);
    connect(timerEmissaoAutomatica_, &QTimer::timeout, this, [this] {
        if (logica_->timerEmissaoAutomaticaAtivo()) logica_->Timer_EmissaoAutomaticaTimer();
    });
    timerEmissaoAutomatica_->start();
    atualize();
}

TfrmVendas_Main::~TfrmVendas_Main() {
    instaleAplicacaoCoresTema(nullptr);
    logica_->aoMudar = nullptr;
    logica_->aoAdiarMudanca = nullptr;
    logica_->aoFechar = nullptr;
    logica_->aoFocarTela = nullptr;
    logica_->aoExibirProduto = nullptr;
    logica_->aoAplicarTema = nullptr;
    logica_->aoNovaVendaPreVenda = nullptr;
    logica_->aoExibirInfoDFe = nullptr;
    if (instancia == this) instancia = nullptr;
}

QLabel* TfrmVendas_Main::crieRotulo(const QString& texto, QWidget* pai, int tamanho, bool negrito) {
    return formeRotulo(new QLabel(texto, pai), tamanho, negrito);
}

RotuloAjustavel* TfrmVendas_Main::crieRotuloAjustavel(const QStringList& textos, QWidget* pai, int tamanho, bool negrito) {
    auto* r = formeRotulo(new RotuloAjustavel(pai), tamanho, negrito);
    r->definaTextos(textos);
    return r;
}

template <typename Rotulo>
Rotulo* TfrmVendas_Main::formeRotulo(Rotulo* r, int tamanho, bool negrito) {
    QFont f = r->font();
    f.setPointSize(tamanho);
    f.setBold(negrito);
    r->setFont(f);
    r->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return r;
}

QLineEdit* TfrmVendas_Main::crieEdicao(CampoVenda campo, FundoCampos* pai) {
    auto* e = new QLineEdit(pai);
    fundos_[size_t(campo)] = pai;
    e->setObjectName(QStringLiteral("campo%1").arg(int(campo)));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFrame(false);
    QFont f = e->font();
    f.setPointSize(14);
    f.setBold(true);
    e->setFont(f);
    e->setMinimumWidth(94);
    e->setFixedHeight(32);
    e->installEventFilter(this);
    edicoes_[size_t(campo)] = e;
    return e;
}

void TfrmVendas_Main::ApliqueCoresTema(int esquema) {
    esquema_ = esquema;
    cores_ = DefinirCoresTema(esquema);
    setStyleSheet("TfrmVendas_Main { background: " + hex(cores_.fundo) + "; }");
    QPalette p = palette();
    p.setColor(QPalette::Window, cores_.fundo);
    setPalette(p);
    topo_->setStyleSheet("background: " + hex(cores_.barraLogo) + ";");
    titulo_->setStyleSheet("background: " + hex(cores_.barrasLaterais) + ";");
    baixo_->setStyleSheet("background: " + hex(cores_.barraInferior) + ";");
    for (QFrame* painel : {painelStatus_, painelSubTotal_})
        painel->setStyleSheet("background: " + hex(cores_.status) + "; border-radius: 6px;");
    ajuda_->setStyleSheet("background: " + hex(cores_.info) + ";");
    // The fields' own colour; their style sheet paints it unfocused (see atualize).
    pinteCampos(corCampo());
    lista_->setStyleSheet("QTableWidget { background: " + hex(cores_.listas) + "; color: white; border: none; }"
                          "QHeaderView::section { background: " + hex(corCampo()) + "; color: white; border: none; }");
    if (logica_->aoMudar) atualize();
}

QColor TfrmVendas_Main::corCampo() const { return cores_.fundo.lighter(150); }

void TfrmVendas_Main::monteTela() {
    // Every part lives in a layout and shrinks to what an 800x600 screen holds; larger screens
    // give the room to the fields and the item grid.
    setAutoFillBackground(true);
    paineis_ = new PaineisTelaVendas(*this, *logica_);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // Top bar: the station, the time and the date.
    auto* topo = topo_ = new QFrame(this);
    topo->setFixedHeight(40);
    auto* lt = new QHBoxLayout(topo);
    lt->setContentsMargins(12, 4, 12, 4);
    lt->setSpacing(12);
    // The title, the date and the station's name give way to a mode's banner on a narrow screen.
    tituloTela_ = crieRotuloAjustavel({QStringLiteral("PDV - TELA DE VENDAS"), QStringLiteral("PDV")}, topo, 12, true);
    lt->addWidget(tituloTela_);
    modo_ = crieRotulo(QString(), topo, 11, true);
    modo_->setStyleSheet(QStringLiteral("color: black; background: #FFD000; padding: 2px 10px;"));
    lt->addWidget(modo_);
    lt->addStretch(1);
    lt->addWidget(paineis_->avisoPrecos(), 6);
    PDV_lPemuInfo_ = crieRotulo(QStringLiteral("Atualizando dados...").leftJustified(30), topo, 11, true);
    PDV_lPemuInfo_->setObjectName(QStringLiteral("PDV_lPemuInfo"));
    PDV_lPemuInfo_->setAlignment(Qt::AlignCenter);
    PDV_lPemuInfo_->setStyleSheet(QStringLiteral("color: white; background: #800000; padding: 2px 10px;"));
    PDV_lPemuInfo_->hide();
    lt->addWidget(PDV_lPemuInfo_);
    lt->addStretch(1);
    nomeLoja_ = crieRotuloAjustavel({}, topo, 11, true);
    data_ = crieRotuloAjustavel({}, topo, 10);
    hora_ = crieRotulo(QString(), topo, 12, true);
    lt->addWidget(data_);
    lt->addWidget(hora_);
    lt->addWidget(paineis_->lRede());
    lt->addWidget(nomeLoja_);
    topo->installEventFilter(this);
    raiz->addWidget(topo);

    auto* centro = centro_ = new QHBoxLayout;
    centro->setContentsMargins(8, 8, 8, 8);
    centro->setSpacing(8);
    raiz->addLayout(centro, 1);

    // Middle: the status area and the entry fields.
    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(8);
    centro->addLayout(esquerda, 2);

    auto* painelStatus = painelStatus_ = new QFrame(this);
    auto* ls = new QVBoxLayout(painelStatus);
    ls->setContentsMargins(6, 6, 6, 6);
    status_ = crieRotulo(QString(), painelStatus, PontosStatus, true);
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    // A long word of a mode's notice takes a smaller font, never a wider screen.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_->installEventFilter(this);
    mensagem_ = crieRotulo(QString(), painelStatus, 10, true);
    mensagem_->setObjectName(QStringLiteral("pnMsgToUser"));
    mensagem_->setStyleSheet(QStringLiteral("color: #FFD000; background: transparent;"));
    mensagem_->setWordWrap(true);
    ls->addWidget(status_, 1);
    ls->addWidget(mensagem_);
    pnEA_Timer_ = crieRotulo(QString(), painelStatus, 9, true);
    pnEA_Timer_->setObjectName(QStringLiteral("pnEA_Timer"));
    pnEA_Timer_->setStyleSheet(QStringLiteral("color: #80FF80; background: transparent;"));
    pnEA_Timer_->setWordWrap(true);
    // The countdown never widens the status area.
    pnEA_Timer_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pnEA_Timer_->hide();
    ls->addWidget(pnEA_Timer_);
    ls->addWidget(paineis_->pnFoto());
    ajuda_ = ajudaComandos_ = new TfrmVendas_HELPComandos(frmMain().PreVendaAtiva != 0, painelStatus);
    ls->addWidget(ajuda_);
    esquerda->addWidget(painelStatus, 1);
    monteStatusDFe();
    esquerda->addWidget(pnDFe_Status_);
    pnEsperaServidor_ = crieRotulo(QString(), this, 10, true);
    pnEsperaServidor_->setObjectName(QStringLiteral("pnEsperaServidor"));
    pnEsperaServidor_->setAlignment(Qt::AlignCenter);
    pnEsperaServidor_->setWordWrap(true);
    pnEsperaServidor_->setStyleSheet(QStringLiteral("color: black; background: #FFD000; padding: 6px;"));
    pnEsperaServidor_->hide();
    esquerda->addWidget(pnEsperaServidor_);


    auto* entrada = new FundoCampos(this);
    entrada->setStyleSheet("background: transparent;");
    auto* le = new QGridLayout(entrada);
    le->setContentsMargins(0, 0, 0, 0);
    le->setHorizontalSpacing(8);
    le->setVerticalSpacing(2);
    lCodigo_ = crieRotulo(QStringLiteral("Código"), entrada, 10);
    le->addWidget(lCodigo_, 0, 0);
    le->addWidget(crieRotulo(QStringLiteral("Descrição"), entrada, 10), 0, 1);
    le->addWidget(crieEdicao(CampoVenda::Cod, entrada), 1, 0);
    le->addWidget(crieEdicao(CampoVenda::Desc, entrada), 1, 1);
    tipoBico_ = crieRotulo(QStringLiteral("Tipo"), entrada, 10);
    le->addWidget(tipoBico_, 2, 0);
    precoUnit_ = crieRotulo(QStringLiteral("Preço unitário"), entrada, 10);
    le->addWidget(precoUnit_, 2, 1);
    le->addWidget(crieEdicao(CampoVenda::Tipo, entrada), 3, 0);
    le->addWidget(crieEdicao(CampoVenda::VendaFinal, entrada), 3, 1);
    le->addWidget(crieRotulo(QStringLiteral("Quantidade"), entrada, 10), 4, 0);
    le->addWidget(crieRotulo(QStringLiteral("Total R$"), entrada, 10), 4, 1);
    le->addWidget(crieEdicao(CampoVenda::Qde, entrada), 5, 0);
    le->addWidget(crieEdicao(CampoVenda::Total, entrada), 5, 1);
    le->addWidget(crieRotulo(QStringLiteral("Vendedor(a)"), entrada, 10), 6, 0);
    nomeVendedor_ = crieRotulo(QString(), entrada, 9);
    nomeVendedor_->setStyleSheet(QStringLiteral("color: silver; background: transparent;"));
    nomeVendedor_->setWordWrap(true);
    le->addWidget(nomeVendedor_, 6, 1, 2, 1);
    le->addWidget(crieEdicao(CampoVenda::VendedorITEM, entrada), 7, 0);
    rotuloExcluir_ = crieRotulo(QStringLiteral("Entre com o número do ítem que será excluído:"), entrada, 10);
    rotuloExcluir_->setWordWrap(true);
    le->addWidget(rotuloExcluir_, 8, 0);
    le->addWidget(crieEdicao(CampoVenda::ToDel, entrada), 8, 1);
    pnPrecoEspecial_ = crieRotulo(QString(), entrada, 10, true);
    pnPrecoEspecial_->setObjectName(QStringLiteral("pnPrecoEspecial"));
    pnPrecoEspecial_->setToolTip(QStringLiteral("Preço especial para o cliente"));
    pnPrecoEspecial_->setStyleSheet(QStringLiteral("color: black; background: #FFFFD5; padding: 4px;"));
    pnPrecoEspecial_->hide();
    le->addWidget(pnPrecoEspecial_, 9, 0, 1, 2);
    pnHelp_ = crieRotulo(QStringLiteral("Digite o valor real do abastecimen- to (bomba). O sistema fará auto- maticamente o "
                                        "cálculo do novo valor a pagar de acordo com o preço especial do cliente."),
                         entrada, 9);
    pnHelp_->setObjectName(QStringLiteral("pnHelp"));
    pnHelp_->setWordWrap(true);
    pnHelp_->hide();
    le->addWidget(pnHelp_, 10, 0, 1, 2);
    le->setColumnStretch(0, 1);
    le->setColumnStretch(1, 1);
    for (CampoVenda c : {CampoVenda::VendaFinal, CampoVenda::Qde, CampoVenda::Total}) edicoes_[size_t(c)]->setAlignment(Qt::AlignRight);
    esquerda->addWidget(entrada);

    // Right: the item grid under its title with the item count, the subtotal below it.
    auto* direita = new QVBoxLayout;
    direita->setSpacing(0);
    centro->addLayout(direita, 3);
    // The header over the grid: customer, document, plate, odometer and seller of the sale.
    auto* cabecalho = new FundoCampos(this);
    cabecalho->setObjectName(QStringLiteral("Cabecalho"));
    cabecalho->setStyleSheet("background: transparent;");
    auto* lc = new QGridLayout(cabecalho);
    lc->setContentsMargins(0, 0, 0, 4);
    lc->setHorizontalSpacing(8);
    lc->setVerticalSpacing(1);
    pnTransposicaoEstoque_ = crieRotulo(QStringLiteral("TRANSPOSIÇÃO DE ESTOQUE"), cabecalho, 10, true);
    pnTransposicaoEstoque_->setObjectName(QStringLiteral("pnTransposicaoEstoque"));
    pnTransposicaoEstoque_->setStyleSheet(QStringLiteral("color: yellow; background: #800000;"));
    pnTransposicaoEstoque_->setAlignment(Qt::AlignCenter);
    pnTransposicaoEstoque_->hide();
    lc->addWidget(pnTransposicaoEstoque_, 0, 0, 1, 4);
    lc->addWidget(crieRotulo(QStringLiteral("Cliente"), cabecalho, 9), 1, 0, 1, 2);
    lCNPJCPF_ = crieRotulo(QStringLiteral("CNPJ"), cabecalho, 9);
    lc->addWidget(lCNPJCPF_, 1, 2, 1, 2);
    lc->addWidget(crieEdicao(CampoVenda::Cliente, cabecalho), 2, 0, 1, 2);
    lc->addWidget(crieEdicao(CampoVenda::CNPJ, cabecalho), 2, 2, 1, 2);
    lc->addWidget(crieRotulo(QStringLiteral("Placa"), cabecalho, 9), 3, 0);
    lc->addWidget(crieRotulo(QStringLiteral("Odômetro"), cabecalho, 9), 3, 1);
    lc->addWidget(crieRotulo(QStringLiteral("Vendedor"), cabecalho, 9), 3, 2);
    vendedorNome_ = crieRotulo(QString(), cabecalho, 9);
    vendedorNome_->setStyleSheet(QStringLiteral("color: silver; background: transparent;"));
    lc->addWidget(vendedorNome_, 3, 3);
    lc->addWidget(crieEdicao(CampoVenda::Placa, cabecalho), 4, 0);
    lc->addWidget(crieEdicao(CampoVenda::Odometro, cabecalho), 4, 1);
    lc->addWidget(crieEdicao(CampoVenda::CodVendedor, cabecalho), 4, 2);
    descricaoVeiculo_ = crieRotulo(QString(), cabecalho, 9);
    descricaoVeiculo_->setStyleSheet(QStringLiteral("color: silver; background: transparent;"));
    lc->addWidget(descricaoVeiculo_, 4, 3);
    placasCliente_ = crieRotulo(QString(), cabecalho, 9);
    placasCliente_->setObjectName(QStringLiteral("ListaPlacas_Cliente"));
    placasCliente_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    placasCliente_->hide();
    lc->addWidget(placasCliente_, 5, 0, 1, 4);
    for (int c = 0; c < 4; ++c) lc->setColumnStretch(c, 1);
    for (CampoVenda c : {CampoVenda::Cliente, CampoVenda::CNPJ, CampoVenda::Placa, CampoVenda::Odometro, CampoVenda::CodVendedor}) {
        QLineEdit* ed = edicoes_[size_t(c)];
        QFont f = ed->font();
        f.setPointSize(10);
        ed->setFont(f);
        ed->setMinimumWidth(60);
        ed->setFixedHeight(24);
    }
    direita->addWidget(cabecalho);

    auto* titulo = titulo_ = new QFrame(this);
    titulo->setFixedHeight(30);
    auto* ltt = new QHBoxLayout(titulo);
    ltt->setContentsMargins(8, 0, 8, 0);
    ltt->addWidget(crieRotulo(QStringLiteral("ITENS DO CUPOM"), titulo, 11, true));
    ltt->addStretch(1);
    qdeItens_ = crieRotulo(QString(), titulo, 11, true);
    ltt->addWidget(qdeItens_);
    direita->addWidget(titulo);
    lista_ = new QTableWidget(this);
    cabecalho_ = new CabecalhoGrade(lista_);
    lista_->setHorizontalHeader(cabecalho_);
    lista_->setColumnCount(2);
    lista_->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral(" Descrição")});
    lista_->verticalHeader()->hide();
    lista_->horizontalHeader()->setFixedHeight(20);
    lista_->setColumnWidth(0, 40);
    lista_->horizontalHeader()->setStretchLastSection(true);
    lista_->setFocusPolicy(Qt::NoFocus);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setSelectionMode(QAbstractItemView::NoSelection);
    lista_->setShowGrid(false);
    lista_->setWordWrap(false);
    definaFonteLista(PontosListaPequena);
    lista_->viewport()->installEventFilter(this);
    // The grid shares its cell with the last document's panel, which lies over its lower end.
    // Under them, in the same place, the coupons waiting for the handheld terminals: the screen
    // gives that panel the lower end of the place and the grid what is left above it.
    celulaLista_ = new QWidget(this);
    celulaLista_->setObjectName(QStringLiteral("pnLista"));
    auto* celulaItens = new QWidget(celulaLista_);
    celulaItens->setObjectName(QStringLiteral("pnListaItens"));
    auto* areaLista = new QGridLayout(celulaItens);
    areaLista->setContentsMargins(0, 0, 0, 0);
    areaLista->setSpacing(0);
    areaLista->addWidget(lista_, 0, 0);
    monteInfoDFe();
    areaLista->addWidget(pnDFeInfo_, 0, 0, Qt::AlignBottom);
    auto* areaPOS = new LayoutPainelInferior(celulaLista_, celulaItens, paineis_->pendentesPOS());
    areaPOS->aoPosicionar = [this](const QRect& painel) {
        topoPainelPOS_ = painel.height() > 0 ? celulaLista_->mapTo(this, painel.topLeft()).y() : 0;
        alturaPainelPOS_ = painel.height();
    };
    direita->addWidget(celulaLista_, 1);
    pnModoSerieD_ = crieRotulo(QString(), this, 14, true);
    pnModoSerieD_->setObjectName(QStringLiteral("pnModoSerieD"));
    pnModoSerieD_->setAlignment(Qt::AlignCenter);
    // The NF-e register's notice is wider than the column on a 1024-pixel screen: it wraps.
    pnModoSerieD_->setWordWrap(true);
    pnModoSerieD_->setStyleSheet(QStringLiteral("color: yellow; background: #800000; padding: 6px;"));
    pnModoSerieD_->hide();
    direita->addWidget(pnModoSerieD_);

    auto* painelSubTotal = painelSubTotal_ = new QFrame(this);
    auto* lst = new QGridLayout(painelSubTotal);
    lst->setContentsMargins(8, 4, 8, 4);
    lst->setVerticalSpacing(0);
    lst->addWidget(crieRotulo(QStringLiteral("SUBTOTAL R$"), painelSubTotal, 12, true), 0, 0);
    subTotal_ = crieRotulo(QStringLiteral("0,00"), painelSubTotal, 26, true);
    subTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lst->addWidget(subTotal_, 1, 0, 1, 2);
    lst->addWidget(crieRotulo(QStringLiteral("Tributos aproximados R$"), painelSubTotal, 9), 2, 0);
    impostos_ = crieRotulo(QStringLiteral("0,00"), painelSubTotal, 10, true);
    impostos_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lst->addWidget(impostos_, 2, 1);
    direita->addWidget(painelSubTotal);

    if (const auto& area = servicosVendas().AreaAbastecimentos)
        if (QWidget* abastecimentos = abastecimentos_ = area(this)) centro->insertWidget(0, abastecimentos, 2);

    // Bottom bar: shift, operator, terminal, coupon and version.
    auto* baixo = baixo_ = new QFrame(this);
    baixo->setFixedHeight(22);
    auto* lb = new QHBoxLayout(baixo);
    lb->setContentsMargins(12, 0, 12, 0);
    lb->setSpacing(20);
    caixa_ = crieRotulo(QString(), baixo, 9);
    funcResp_ = crieRotulo(QString(), baixo, 9);
    numeroECF_ = crieRotulo(QString(), baixo, 9);
    cupomNumero_ = crieRotulo(QString(), baixo, 9);
    versao_ = crieRotulo(QString(), baixo, 9);
    for (QLabel* l : {caixa_, funcResp_, numeroECF_, cupomNumero_}) lb->addWidget(l);
    lb->addStretch(1);
    lb->addWidget(versao_);
    raiz->addWidget(baixo);
}

void TfrmVendas_Main::monteInfoDFe() {
    pnDFeInfo_ = new QFrame(this);
    pnDFeInfo_->setObjectName(QStringLiteral("pnDFeInfo"));
    pnDFeInfo_->setFocusPolicy(Qt::NoFocus);
    auto* g = new QGridLayout(pnDFeInfo_);
    // No side margins: the picture and its frame are centred on the panel's own width.
    g->setContentsMargins(0, 6, 0, 8);
    g->setVerticalSpacing(6);
    auto* numeros = new QGridLayout;
    numeros->setContentsMargins(12, 0, 12, 0);
    numeros->setVerticalSpacing(0);
    numeros->addWidget(crieRotulo(QStringLiteral("Nº DOCUMENTO"), pnDFeInfo_, 9, true), 0, 0);
    QLabel* lValor = crieRotulo(QStringLiteral("VALOR R$"), pnDFeInfo_, 9, true);
    lValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    numeros->addWidget(lValor, 0, 2);
    pnDFeInfo_lblNumeroDoc_ = crieRotulo(QString(), pnDFeInfo_, 16, true);
    pnDFeInfo_lblNumeroDoc_->setObjectName(QStringLiteral("pnDFeInfo_lblNumeroDoc"));
    numeros->addWidget(pnDFeInfo_lblNumeroDoc_, 1, 0);
    pnDFeInfo_lblValor_ = crieRotulo(QString(), pnDFeInfo_, 16, true);
    pnDFeInfo_lblValor_->setObjectName(QStringLiteral("pnDFeInfo_lblValor"));
    pnDFeInfo_lblValor_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    numeros->addWidget(pnDFeInfo_lblValor_, 1, 2);
    numeros->setColumnStretch(1, 1);
    g->addLayout(numeros, 0, 0);
    pnDFeInfo_Line_ = new QFrame(pnDFeInfo_);
    pnDFeInfo_Line_->setObjectName(QStringLiteral("pnDFeInfo_Line"));
    pnDFeInfo_Line_->setFixedHeight(2);
    pnDFeInfo_Line_->setStyleSheet(QStringLiteral("QFrame#pnDFeInfo_Line { background: white; }"));
    g->addWidget(pnDFeInfo_Line_, 1, 0);
    // The frame and the picture share a cell, both centred, the picture over the frame.
    pnDFeInfo_Shape_ = new QFrame(pnDFeInfo_);
    pnDFeInfo_Shape_->setObjectName(QStringLiteral("pnDFeInfo_Shape"));
    pnDFeInfo_Shape_->setFixedSize(LadoQRCode + 16, LadoQRCode + 16);
    g->addWidget(pnDFeInfo_Shape_, 2, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    pnDFeInfo_Img_ = new QLabel(pnDFeInfo_);
    pnDFeInfo_Img_->setObjectName(QStringLiteral("pnDFeInfo_Img"));
    pnDFeInfo_Img_->setFixedSize(LadoQRCode, LadoQRCode);
    pnDFeInfo_Img_->setAlignment(Qt::AlignCenter);
    pnDFeInfo_Img_->setStyleSheet(QStringLiteral("background: white;"));
    g->addWidget(pnDFeInfo_Img_, 2, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    pnDFeInfo_->hide();
}

void TfrmVendas_Main::ExibaInfoDFe(const QString& idSolicitacao, const RegCupom& cabecalho) {
    logica_->ExibaInfoDFe(idSolicitacao, cabecalho);
}

void TfrmVendas_Main::carregueInfoDFe(const QString& idSolicitacao) {
    pnDFeInfo_lblNumeroDoc_->clear();
    pnDFeInfo_lblValor_->clear();
    // The background colour of the scheme on the screen.
    const QString fundo = hex(cores_.fundo);
    DefinaEstilo(pnDFeInfo_, "QFrame#pnDFeInfo { background: " + fundo + "; }");
    DefinaEstilo(pnDFeInfo_Shape_, "QFrame#pnDFeInfo_Shape { background: " + fundo +
                                       "; border: 2px solid white; border-radius: 8px; }");
    const QImage qr = DFe_CarregueQRCode(int32_t(TextoToInteiro(idSolicitacao)));
    const int lado = LadoQRCode - 2 * MargemQRCode;
    // A QR code is scaled without smoothing, so that its modules stay sharp.
    pnDFeInfo_Img_->setPixmap(qr.isNull() ? QPixmap()
                                          : QPixmap::fromImage(qr.scaled(lado, lado, Qt::KeepAspectRatio,
                                                                         Qt::FastTransformation)));
}

void TfrmVendas_Main::definaFonteLista(int pontos) {
    QFont fl(QStringLiteral("Courier New"));
    fl.setStyleHint(QFont::Monospace);
    fl.setPointSize(pontos);
    fl.setBold(true);
    lista_->setFont(fl);
    // An item's lines are 33 characters wide (code and description, price x quantity = total):
    // the grid holds them in the small font whatever the font now, so that the window's minimum
    // does not follow the font its width chose.
    fl.setPointSize(PontosListaPequena);
    const int linha = QFontMetrics(fl).horizontalAdvance(QString(34, u'0'));
    lista_->setMinimumWidth(lista_->columnWidth(0) + linha + 2 * lista_->frameWidth() + 4);
}

void TfrmVendas_Main::resizeEvent(QResizeEvent* evento) {
    // The small screen's grid font leaves room for the panels beside it; a wide one reads better.
    const int pontos = evento->size().width() >= 1000 ? 10 : PontosListaPequena;
    if (lista_->font().pointSize() != pontos) definaFonteLista(pontos);
    QWidget::resizeEvent(evento);
}

QLineEdit* TfrmVendas_Main::edicao(CampoVenda campo) const { return edicoes_[size_t(campo)]; }

QColor TfrmVendas_Main::fundoCampo(CampoVenda campo) const {
    const FundoCampos* fundo = fundos_[size_t(campo)];
    return fundo ? fundo->cor(edicoes_[size_t(campo)]) : QColor();
}

TfrmVendas_Main::Redesenhos TfrmVendas_Main::redesenhos() const {
    Redesenhos r = redesenhos_;
    r.medidasTitulos = cabecalho_->medidas;
    return r;
}

void TfrmVendas_Main::atualizeLista() {
    const ListaItens& l = logica_->lista();
    const int linhas = l.linhas() - 1;
    const bool focada = logica_->foco() == CampoVenda::Lista;
    // The rows are built again only when the list, its focus or the colours moved: the screen is
    // brought up to date at every key, and most keys leave the grid as it is.
    const DesenhoGrade desenho{l.revisao(), focada, cores_.listas.rgba(), corCampo().rgba()};
    if (desenho != desenhoGrade_) {
        desenhoGrade_ = desenho;
        ++redesenhos_.grade;
        lista_->setRowCount(linhas);
        for (int r = 1; r <= linhas; ++r) {
            for (int c = 0; c < 2; ++c) {
                QTableWidgetItem* item = lista_->item(r - 1, c);
                if (!item) {
                    item = new QTableWidgetItem;
                    lista_->setItem(r - 1, c, item);
                }
                item->setText(l.celula(c, r));
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
                const bool selecionada = l.emUso(r) && r == l.linhaAtual();
                item->setForeground(selecionada && focada ? QColor(Qt::black) : l.vermelha(r) ? CorCancelado : QColor(Qt::white));
                item->setBackground(selecionada && focada ? CorSelecao : selecionada ? corCampo() : cores_.listas);
            }
            lista_->setRowHeight(r - 1, l.altura(r));
        }
    }
    // The current row is brought into view when it, the rows or the view's room changed.
    const std::array<int, 3> rolagem{linhas, l.linhaAtual(), lista_->viewport()->height()};
    if (linhas > 0 && rolagem != rolagemLista_) lista_->scrollToItem(lista_->item(qMax(0, l.linhaAtual() - 1), 0));
    rolagemLista_ = rolagem;
}

void TfrmVendas_Main::atualize() {
    desenhoGrade_ = {};
    statusAjustado_ = false;
    atualizeMudancas();
}

void TfrmVendas_Main::atualizeMudancas() {
    if (atualizando_) return;
    atualizando_ = true;
    const EstadoMain& e = frmMain();
    // First: the quotes' panel may paint the fields drawn below.
    atualizeOrcamentos();
    for (size_t i = 1; i < edicoes_.size(); ++i) {
        QLineEdit* ed = edicoes_[i];
        if (!ed) continue;
        const CampoVenda c = CampoVenda(i);
        const EdicaoVenda& campo = logica_->campo(c);
        // Set only when it changed: a text set again is laid out again and moves the cursor.
        if (ed->text() != campo.texto) ed->setText(campo.texto);
        const bool foco = logica_->foco() == c;
        // A text longer than its field is read from its start; only the field being typed in
        // follows the cursor at the end.
        const int cursor = foco ? int(ed->text().size()) : 0;
        if (ed->cursorPosition() != cursor) ed->setCursorPosition(cursor);
        const QColor fundo = foco ? CorCampoFoco : fundoCampos_.isValid() ? fundoCampos_ : ed->palette().color(QPalette::Base);
        const bool especial = c == CampoVenda::VendaFinal && logica_->VendaFinalEspecial();
        if (fundos_[i]->defina(ed, especial ? QColor(0xFF, 0xFF, 0xD5) : fundo)) ++redesenhos_.fundosCampos;
        // Another panel's colouring of the fields (the quotes') gave them a sheet of its own.
        DefinaEstilo(ed, FolhaCampo);
        // The text's colour is the palette's, not the sheet's: a field is enabled and disabled at
        // every item. A special unit price is painted black on light yellow, focused or not.
        PinteTexto(ed, QPalette::Text, especial ? QColor(Qt::black) : campo.habilitado ? QColor(Qt::white) : CorCampoDesabilitado);
    }
    const TelaVendas::PainelPrecoEspecial& especial = logica_->pnPrecoEspecial();
    pnPrecoEspecial_->setText(especial.PrecoEspecial_1 + ' ' + especial.PrecoEspecial_Valor_1 + "    " +
                              especial.PrecoEspecial_2 + ' ' + especial.PrecoEspecial_Valor_2);
    pnPrecoEspecial_->setVisible(especial.visivel);
    pnHelp_->setVisible(especial.pnHelp);
    lCodigo_->setText(logica_->lCodigo());
    tipoBico_->setText(logica_->TipoBico());
    precoUnit_->setText(logica_->PrecoUnit());
    nomeVendedor_->setText(logica_->lNomeVendedor());
    lCNPJCPF_->setText(logica_->CNPJCPF());
    vendedorNome_->setText(logica_->NomeVendedorCupom());
    descricaoVeiculo_->setText(logica_->DescricaoVeiculo);
    pnTransposicaoEstoque_->setVisible(logica_->transposicaoEstoqueVisivel());
    QString placas;
    const QList<QPair<QString, QString>>& linhas = logica_->ListaPlacas_Cliente();
    for (int i = 0; i < linhas.size(); ++i) {
        const bool escolhida = logica_->foco() == CampoVenda::ListaPlacas && i == logica_->linhaListaPlacas();
        placas += (escolhida ? QStringLiteral("► ") : QStringLiteral("   ")) + linhas[i].first + "  " + linhas[i].second + '\n';
    }
    placasCliente_->setText(placas.trimmed());
    placasCliente_->setVisible(logica_->listaPlacasVisivel());
    subTotal_->setText(logica_->PDV_SubTotal());
    // Yellow while the document is open, white otherwise: on the palette, as the fields' texts.
    DefinaEstilo(subTotal_, QStringLiteral("background: transparent;"));
    PinteTexto(subTotal_, QPalette::WindowText, logica_->CupomAbertoNaTela() ? CorSubTotalAberto : QColor(Qt::white));
    impostos_->setText(logica_->PDV_Impostos());
    qdeItens_->setText(logica_->PDV_QdeItens());
    // The words are fitted again when the text moved; a new size fits them from its own event.
    if (const QString st = textoTela(logica_->PDV_StatusMSG()); st != status_->text() || !statusAjustado_) {
        status_->setText(st);
        AjusteFonteAsPalavras(*status_, PontosStatus, PontosStatusMinimo);
        statusAjustado_ = true;
        ++redesenhos_.ajustesStatus;
    }
    const LinhaMensagem linha = MostreMensagemUsuario(logica_->mensagemUsuario());
    mensagem_->setText(linha.texto);
    mensagem_->setAlignment(linha.aEsquerda ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    DefinaEstilo(mensagem_, QStringLiteral("background: transparent; color: %1;")
                                .arg(linha.amarela ? QStringLiteral("yellow") : QStringLiteral("white")));
    pnEA_Timer_->setText(logica_->pnEA_Timer());
    pnEA_Timer_->setVisible(!logica_->pnEA_Timer().isEmpty());
    modo_->setText(logica_->pnTreinamento());
    modo_->setVisible(logica_->pnTreinamentoVisivel());
    if (logica_->ajudaComandosVisivel() && !ajuda_->isVisibleTo(this)) ajudaComandos_->FormShow(SondasAjudaTelaVendas());
    ajuda_->setVisible(logica_->ajudaComandosVisivel());
    // The key list takes the status area's room while it is up, the picture's too: none of its
    // lines hides below.
    const bool ajuda = logica_->ajudaComandosVisivel();
    if (auto* ls = qobject_cast<QBoxLayout*>(painelStatus_->layout())) {
        ls->setStretchFactor(status_, ajuda ? 0 : 1);
        ls->setStretchFactor(ajuda_, ajuda ? 1 : 0);
    }
    status_->setVisible(!ajuda);
    mensagem_->setVisible(!ajuda);
    if (ajuda && paineis_->pnFoto()->isVisibleTo(this)) {
        paineis_->pnFoto()->hide();
        fotoSobAjuda_ = true;
    } else if (!ajuda && fotoSobAjuda_) {
        paineis_->pnFoto()->show();
        fotoSobAjuda_ = false;
    }
    ajudaComandos_->selecionePagina(paginaAjuda());
    const TelaVendas::PaineisModo& modo = logica_->paineisModo();
    pnModoSerieD_->setText(modo.lInfo_EmitaNotaSerieD);
    pnModoSerieD_->setVisible(modo.pnModoSerieD);
    impostos_->setVisible(modo.impostos);
    nomeLoja_->definaTextos({e.NomeFantasia});
    hora_->setText(paineis_->relogio().PDV_Hora());
    data_->definaTextos({paineis_->relogio().PDV_Data(), paineis_->relogio().PDV_DataCurta()});
    caixa_->setText(QStringLiteral("Caixa: ") + logica_->PDV_Caixa());
    funcResp_->setText(QStringLiteral("Operador: ") + logica_->PDV_FuncResp());
    numeroECF_->setText(QStringLiteral("PDV: %1").arg(e.NumeroPDV, 3, 10, QChar('0')));
    // A tip set again is announced again, even the one it has.
    if (const QString dica = logica_->PDV_NumeroECFHint(); dica != numeroECF_->toolTip()) numeroECF_->setToolTip(dica);
    cupomNumero_->setText(QStringLiteral("Cupom: ") + logica_->PDV_CupomNumeroTexto());
    versao_->setText(e.VersaoSistema);
    const bool excluir = logica_->paginaOpcoes() == 1;
    edicoes_[size_t(CampoVenda::ToDel)]->setVisible(excluir);
    rotuloExcluir_->setVisible(excluir);
    atualizeLista();
    const TelaVendas::InfoDFe& info = logica_->infoDFe();
    pnDFeInfo_lblNumeroDoc_->setText(info.numeroDoc);
    pnDFeInfo_lblValor_->setText(info.valor);
    if (info.visivel != pnDFeInfo_->isVisibleTo(this)) {
        pnDFeInfo_->setVisible(info.visivel);
        if (info.visivel) {
            pnDFeInfo_->raise();
            QCoreApplication::instance()->installEventFilter(cliqueInfoDFe_);
        } else {
            QCoreApplication::instance()->removeEventFilter(cliqueInfoDFe_);
        }
    }
    if (logica_->ModoPREVenda && !touch_) MonteTelaTouch();
    if (touch_) atualizeTouch();
    ajusteTopo();
    atualizando_ = false;
}

void TfrmVendas_Main::ajusteTopo() {
    QLayout* barra = topo_->layout();
    if (!barra) return;
    // Only when the bar's width or what it shows changed: the screen is brought up to date at
    // every key. The key holds numbers and shared texts: nothing is formatted for it.
    ChaveTopo chave;
    chave.larguras.append(topo_->width());
    for (int i = 0; i < barra->count(); ++i) {
        QWidget* w = barra->itemAt(i)->widget();
        if (!w) continue;
        if (!w->isVisibleTo(topo_)) chave.larguras.append(-1);
        else if (auto* r = dynamic_cast<RotuloAjustavel*>(w)) {
            chave.larguras.append(-2);
            chave.textos.append(r->toolTip());
        } else {
            chave.larguras.append(w->sizeHint().width());
        }
    }
    if (chave == chaveTopo_) return;
    chaveTopo_ = std::move(chave);
    // The date gives way first, then the title; the station's name is shortened last.
    AjusteRotulos(*barra, {data_, tituloTela_, nomeLoja_}, topo_->width());
}

void TfrmVendas_Main::pinteCampos(const QColor& cor) {
    fundoCampos_ = cor;
    // The screen's own fields only: the panels set into it keep theirs.
    QList<QWidget*> donos;
    for (QLineEdit* ed : edicoes_)
        if (ed && !donos.contains(ed->parentWidget())) donos.append(ed->parentWidget());
    for (QWidget* dono : donos) DefinaCorCampos(dono, cor);
}

QWidget* TfrmVendas_Main::listaVisualAbastecimentos() const {
    return abastecimentos_ ? abastecimentos_->findChild<QWidget*>(QStringLiteral("TfrmVendas_ListaVisualAbastecimentos")) : nullptr;
}

QWidget* TfrmVendas_Main::painelBicos() const {
    return abastecimentos_ ? abastecimentos_->findChild<QWidget*>(QStringLiteral("TfrmVendas_ListaVisualBicos")) : nullptr;
}

void TfrmVendas_Main::OculteListaVisualAbastecimentos() {
    if (QWidget* lista = listaVisualAbastecimentos()) lista->hide();
    paineis_->pnFoto()->hide();
}

void TfrmVendas_Main::atualizeOrcamentos() {
    // The quotes' panel, made when it opens over the screen and freed when it closes; the
    // fuelings list and the picture give it their room meanwhile.
    if (!logica_->ListaOrcamentosVisivel()) {
        if (orcamentos_) {
            orcamentos_->hide();
            orcamentos_->deleteLater();
            orcamentos_ = nullptr;
            if (QWidget* lista = listaVisualAbastecimentos()) lista->show();
            paineis_->pnFoto()->show();
            paineis_->pnFoto()->lower();
            ajuda_->raise();
        }
        return;
    }
    if (!orcamentos_) {
        QWidget* foto = paineis_->pnFoto();
        // The picture's area: the status panel that holds the picture and the help panel.
        const QRect rFoto(painelStatus_->mapTo(this, QPoint(0, 0)), painelStatus_->size());
        OculteListaVisualAbastecimentos();
        orcamentos_ = new TfrmVendas_Orcamento_HABILIS(logica_->orcamentosHabilis(), cores_.fundo, this);
        orcamentos_->setGeometry(rFoto.x() + rFoto.width() + 2, rFoto.y() + 30, orcamentos_->width(), rFoto.height());
        // As wide as the nozzles' panel, 12 px right of the fuelings area it stands beside, so it
        // takes the picture's column and leaves the item grid free; without that area, beside
        // the help panel.
        if (QWidget* bicos = painelBicos()) orcamentos_->resize(bicos->width() - 4, orcamentos_->height());
        QWidget* aoLado = abastecimentos_ ? abastecimentos_ : static_cast<QWidget*>(ajuda_);
        orcamentos_->move(aoLado->mapTo(this, QPoint(aoLado->width(), 0)).x() + 12, orcamentos_->y());
        orcamentos_->show();
        orcamentos_->raise();
        foto->lower();
        ajuda_->lower();
        pinteCampos(CorCamposOrcamentos);
    }
    orcamentos_->atualize();
}

int TfrmVendas_Main::paginaAjuda() const {
    switch (logica_->foco()) {
    case CampoVenda::Qde: return AjudaComandos::Campo_Qde;
    case CampoVenda::VendedorITEM: return AjudaComandos::Campo_VendedorITEM;
    case CampoVenda::Total: return AjudaComandos::Campo_Total;
    case CampoVenda::Lista: return logica_->paginaOpcoes() != 0 ? AjudaComandos::Cupom_CancelarITEM : AjudaComandos::Padrao;
    default: return AjudaComandos::Padrao;
    }
}

bool TfrmVendas_Main::event(QEvent* evento) {
    if (evento->type() == EventoAtualizacaoAdiada()) {
        atualizacaoNaFila_ = false;
        logica_->AtualizePendente();
        return true;
    }
    return QWidget::event(evento);
}

void TfrmVendas_Main::keyPressEvent(QKeyEvent* evento) {
    // The lost-network screen blocks the sale until the path is back.
    if (paineis_->semConexao()) {
        evento->accept();
        return;
    }
    // The grid editor's keys while the shortcuts are being edited.
    if (touch_) {
        touch_->Touch_MenuKeyPress(evento->key());
        if (touch_->EditandoAtalhos && touch_->Touch_MenuKeyDown(evento->key(), evento->modifiers())) {
            atualize();
            evento->accept();
            return;
        }
    }
    logica_->pressione(evento->key(), evento->modifiers(), evento->text());
    evento->accept();
}

bool TfrmVendas_Main::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == topo_ && evento->type() == QEvent::Resize) {
        ajusteTopo();
        return false;
    }
    if (objeto == status_ && evento->type() == QEvent::Resize) {
        AjusteFonteAsPalavras(*status_, PontosStatus, PontosStatusMinimo);
        return false;
    }
    if (touch_ && touchTopo_ && objeto == touchTopo_->viewport() && evento->type() == QEvent::MouseMove) {
        touch_->Touch_TopMenuMouseMove(touchTopo_->columnAt(int(static_cast<QMouseEvent*>(evento)->position().x())));
        return false;
    }
    if (touch_ && touchMenu_ && objeto == touchMenu_->viewport() && evento->type() == QEvent::MouseButtonDblClick) {
        touch_->EditeBotaoTouch(touch_->colunaAtual(), touch_->linhaAtual());
        return true;
    }
    if (evento->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(objeto, evento);
    if (touch_) {
        const auto* m = static_cast<QMouseEvent*>(evento);
        if (objeto == touchTopo_->viewport()) {
            const int coluna = touchTopo_->columnAt(int(m->position().x()));
            touch_->Touch_TopMenuMouseDown(coluna, m->button() == Qt::LeftButton);
            atualize();
            return true;
        }
        if (objeto == touchMenu_->viewport()) {
            const QPoint p = m->position().toPoint();
            const int coluna = touchMenu_->columnAt(p.x()), linha = touchMenu_->rowAt(p.y());
            touch_->Touch_MenuSelectCell(coluna, linha);
            if (m->button() == Qt::RightButton) touch_->EditeBotaoTouch(coluna, linha);
            else if (m->button() == Qt::LeftButton)
                if (QTableWidgetItem* item = touchMenu_->item(linha, coluna))
                    touch_->Touch_MenuMouseDown(item->data(Qt::UserRole).toString());
            atualize();
            return true;
        }
        if (objeto == status_) {
            touch_->PDV_StatusMSGClick();
            return true;
        }
    }
    if (objeto == lista_->viewport()) {
        const auto* m = static_cast<QMouseEvent*>(evento);
        const int linha = lista_->rowAt(int(m->position().y()));
        if (linha >= 0) logica_->ListaClick(linha + 1);
        return true;
    }
    for (size_t i = 1; i < edicoes_.size(); ++i) {
        if (edicoes_[i] != objeto) continue;
        if (logica_->campo(CampoVenda(i)).habilitado) logica_->focalize(CampoVenda(i));
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TfrmVendas_Main::closeEvent(QCloseEvent* evento) {
    // Alt+F4 never closes the screen; leaving the register or a stop of the program does.
    if (!logica_->fechada() && !ParadaSolicitada()) {
        evento->ignore();
        return;
    }
    logica_->FormCloseQuery();
    evento->accept();
    deleteLater();
}

TfrmVendas_Main* AbraTelaVendas(const TurnoVenda& turno, QWidget* pai, ResultadoAbertura* resultado) {
    if (TfrmVendas_Main* aberta = frmVendas_Main(); aberta && !aberta->logica().fechada()) {
        if (aberta->logica().turno().Chave != turno.Chave) aberta->logica().TroqueTurno(turno);
        aberta->raise();
        aberta->activateWindow();
        if (resultado) *resultado = ResultadoAbertura::Pronta;
        return aberta;
    }
    auto* tela = new TfrmVendas_Main(turno, pai);
    const ResultadoAbertura r = tela->logica().FormShow();
    if (resultado) *resultado = r;
    if (r != ResultadoAbertura::Pronta) {
        delete tela;
        return nullptr;
    }
    tela->atualize();
    tela->showFullScreen();
    tela->activateWindow();
    tela->setFocus();
    return tela;
}
