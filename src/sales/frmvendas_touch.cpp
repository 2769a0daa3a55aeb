// The touch screen of TfrmVendas_Main: the widgets over MenuTouchVendas, built when the
// customer-account mode is entered.
#include "sales/frmvendas_main.h"

#include "common/dialogs/frmteclado.h"
#include "food/definicoes_conta.h"
#include "sales/tela_vendas.h"
#include "sales/touch/menu_touch.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Buttons of the grid in the even cells, 4-pixel gaps in the odd ones.
constexpr int CelulaBotaoTouch = 80;
constexpr int VaoBotaoTouch = 4;
constexpr int ColunasBotoesTouch = 8;
constexpr int LinhasBotoesTouch = 5;

QTableWidget* crieGradeTouch(QWidget* pai, const QString& nome, int pontos) {
    auto* g = new QTableWidget(pai);
    g->setObjectName(nome);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setFocusPolicy(Qt::NoFocus);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setShowGrid(false);
    g->setFrameShape(QFrame::NoFrame);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setCursor(Qt::PointingHandCursor);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(pontos);
    f.setBold(true);
    g->setFont(f);
    g->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; color: white; }"));
    return g;
}

QPushButton* crieTeclaTouch(const QString& legenda, const QString& nome, QWidget* pai) {
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(48, 38);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(legenda.size() > 2 ? 8 : 14);
    f.setBold(true);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral("QPushButton { background: #003755; color: white; border: 1px solid #2D5A7A; }"
                                    "QPushButton:pressed { background: #008000; }"));
    return b;
}

}  // namespace

void TfrmVendas_Main::MonteTelaTouch() {
    if (touch_) return;
    touch_ = std::make_unique<MenuTouchVendas>(*logica_);
    touch_->aoMudar = [this] { atualize(); };
    // The account loaded in the sale, with the sale's items for its conference.
    touch_->EditeDefinicoesConta = [this] {
        QList<ItemConferencia> itens;
        for (const RegCupomProduto& i : logica_->documento().itens())
            itens << ItemConferencia{i.leia<"PRODUTO_DESC">(), i.leia<"PRODUTO_CODBARRAS">(), i.leia<"QUANTIDADE">(),
                                     i.leia<"TOTAL">(), i.leia<"CANCELADO">()};
        EditeDefinicoesConta(touch_->pnDAV_Numero, touch_->pnDAV_ID, itens);
    };
    // The sale on screen was prepared before the touch screen existed: its home page now, and at
    // every new sale after.
    logica_->aoNovaVendaPreVenda = [this] {
        if (touch_) touch_->CarreguePaginaPrincipal();
    };
    touch_->CarreguePaginaPrincipal();
    if (abastecimentos_) abastecimentos_->hide();
    status_->installEventFilter(this);

    painelTouch_ = new QWidget(this);
    painelTouch_->setObjectName(QStringLiteral("pnTouch"));
    auto* l = new QVBoxLayout(painelTouch_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);

    touchMenu_ = crieGradeTouch(painelTouch_, QStringLiteral("Touch_Menu"), 12);
    touchMenu_->setColumnCount(2 * ColunasBotoesTouch - 1);
    touchMenu_->setRowCount(2 * LinhasBotoesTouch - 1);
    for (int c = 0; c < touchMenu_->columnCount(); ++c) touchMenu_->setColumnWidth(c, c % 2 ? VaoBotaoTouch : CelulaBotaoTouch);
    for (int r = 0; r < touchMenu_->rowCount(); ++r) touchMenu_->setRowHeight(r, r % 2 ? VaoBotaoTouch : CelulaBotaoTouch);
    touchMenu_->setMinimumSize(CelulaBotaoTouch * 2, CelulaBotaoTouch + VaoBotaoTouch);
    touchMenu_->viewport()->installEventFilter(this);
    l->addWidget(touchMenu_, 1);

    touchScroll_ = new QScrollBar(Qt::Horizontal, painelTouch_);
    touchScroll_->setObjectName(QStringLiteral("Touch_Scroll"));
    QScrollBar* interna = touchMenu_->horizontalScrollBar();
    connect(interna, &QScrollBar::rangeChanged, touchScroll_, &QScrollBar::setRange);
    connect(touchScroll_, &QScrollBar::valueChanged, interna, &QScrollBar::setValue);
    l->addWidget(touchScroll_);

    // The numeric keypad beside the item action strip.
    auto* baixoTouch = new QHBoxLayout;
    baixoTouch->setSpacing(6);
    auto* teclado = new QFrame(painelTouch_);
    teclado->setObjectName(QStringLiteral("pnTouch_Teclado"));
    auto* lt = new QGridLayout(teclado);
    lt->setContentsMargins(0, 0, 0, 0);
    lt->setSpacing(3);
    const QList<QPair<QString, QString>> teclas{{"7", "7"}, {"8", "8"}, {"9", "9"},      {"4", "4"},
                                                {"5", "5"}, {"6", "6"}, {"1", "1"},      {"2", "2"},
                                                {"3", "3"}, {"X", "X"}, {"0", "0"},      {".\nDEL", "."},
                                                {"\u232B", "BACKSPACE"}, {"ENTER", "ENTER"}};
    for (int i = 0; i < teclas.size(); ++i) {
        QPushButton* b = crieTeclaTouch(teclas[i].first, "tecla" + teclas[i].second, teclado);
        connect(b, &QPushButton::pressed, this, [this, nome = teclas[i].second] { touch_->TecladoNumerico(nome); });
        if (i == 12) lt->addWidget(b, 4, 0);
        else if (i == 13) lt->addWidget(b, 4, 1, 1, 2);
        else lt->addWidget(b, i / 3, i % 3);
    }
    baixoTouch->addWidget(teclado, 3);

    menuItens_ = new QFrame(painelTouch_);
    menuItens_->setObjectName(QStringLiteral("Touch_MenuItens"));
    auto* li = new QVBoxLayout(menuItens_);
    li->setContentsMargins(0, 0, 0, 0);
    li->setSpacing(3);
    const QList<QPair<QString, std::function<void()>>> acoes{
        {QStringLiteral("\u25B2"), [this] { touch_->ItemAnterior(); }},
        {QStringLiteral("\u25BC"), [this] { touch_->ProximoItem(); }},
        {QStringLiteral("Cancelar\nitem"), [this] { touch_->CanceleItemSelecionado(); }},
        {QStringLiteral("Pedido\nespecial"), [this] { touch_->PedidoEspecial(); }},
        {QStringLiteral("Ocultar\nmenu"), [this] { touch_->OculteMenuItens(); }}};
    for (const auto& [legenda, acao] : acoes) {
        QPushButton* b = crieTeclaTouch(legenda, "item" + QString(legenda).remove('\n'), menuItens_);
        connect(b, &QPushButton::pressed, this, [this, acao] {
            acao();
            atualize();
        });
        li->addWidget(b);
    }
    baixoTouch->addWidget(menuItens_, 2);
    l->addLayout(baixoTouch, 2);
    centro_->addWidget(painelTouch_, 3);

    // The command row across the window, above the bottom bar.
    touchTopo_ = crieGradeTouch(this, QStringLiteral("Touch_TopMenu"), 9);
    touchTopo_->setRowCount(1);
    touchTopo_->setRowHeight(0, MenuTouchVendas::AlturaCelulaTopo);
    touchTopo_->setFixedHeight(MenuTouchVendas::AlturaCelulaTopo);
    touchTopo_->setMinimumWidth(6 * MenuTouchVendas::LarguraCelulaTopo);
    touchTopo_->viewport()->setMouseTracking(true);
    touchTopo_->viewport()->installEventFilter(this);
    auto* raiz = static_cast<QVBoxLayout*>(layout());
    raiz->insertWidget(raiz->count() - 1, touchTopo_);
    atualize();
}

QWidget* TfrmVendas_Main::teclaTouch(const QString& nome) const {
    return painelTouch_ ? painelTouch_->findChild<QWidget*>(nome) : nullptr;
}

void TfrmVendas_Main::atualizeTouch() {
    const QList<CelulaTouch>& celulas = touch_->Touch_TopMenu();
    touchTopo_->setColumnCount(int(celulas.size()));
    for (int c = 0; c < celulas.size(); ++c) {
        touchTopo_->setColumnWidth(c, MenuTouchVendas::LarguraCelulaTopo);
        QTableWidgetItem* item = touchTopo_->item(0, c);
        if (!item) {
            item = new QTableWidgetItem;
            touchTopo_->setItem(0, c, item);
        }
        item->setText(QString(celulas[c].legenda).replace(u'\r', u'\n').trimmed());
        item->setToolTip(celulas[c].comando);
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(celulas[c].cor);
        item->setForeground(Qt::white);
    }
    // The page's buttons; the grid widens for buttons beyond its columns.
    const auto& grade = touch_->Touch_Menu();
    int colunas = 2 * ColunasBotoesTouch - 1, linhas = 2 * LinhasBotoesTouch - 1;
    for (auto it = grade.cbegin(); it != grade.cend(); ++it) {
        colunas = qMax(colunas, it.key().first + 1);
        linhas = qMax(linhas, it.key().second + 1);
    }
    touchMenu_->clearContents();
    touchMenu_->setColumnCount(colunas);
    touchMenu_->setRowCount(linhas);
    for (int c = 0; c < colunas; ++c) touchMenu_->setColumnWidth(c, c % 2 ? VaoBotaoTouch : CelulaBotaoTouch);
    for (int r = 0; r < linhas; ++r) touchMenu_->setRowHeight(r, r % 2 ? VaoBotaoTouch : CelulaBotaoTouch);
    for (auto it = grade.cbegin(); it != grade.cend(); ++it) {
        auto* item = new QTableWidgetItem(it->legenda);
        item->setData(Qt::UserRole, it->registro);
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(it->cor);
        item->setForeground(Qt::white);
        touchMenu_->setItem(it.key().second, it.key().first, item);
    }
    // A page just loaded starts at the grid's left edge.
    if (touchMenu_->property("cargaPagina").toInt() != touch_->cargasPagina()) {
        touchMenu_->setProperty("cargaPagina", touch_->cargasPagina());
        touchMenu_->horizontalScrollBar()->setValue(0);
        touchScroll_->setValue(0);
    }
    if (touch_->EditandoAtalhos) {
        auto* marca = touchMenu_->item(touch_->linhaAtual(), touch_->colunaAtual());
        if (!marca) {
            marca = new QTableWidgetItem;
            touchMenu_->setItem(touch_->linhaAtual(), touch_->colunaAtual(), marca);
        }
        marca->setBackground(MenuTouchVendas::CorWindows(MenuTouchVendas::CorSelecionada));
    }

    if (logica_->foco() == CampoVenda::Lista) touch_->mostreMenuItens();
    menuItens_->setVisible(touch_->menuItensVisivel());

    // The on-screen keyboard: over the command row, or at the bottom after a tap on the status line.
    TfrmTeclado* teclado = TfrmTeclado::instancia();
    const bool nosso = teclado && teclado->parentWidget() == this;
    if (touch_->tecladoAberto() && !nosso) {
        const int largura = TfrmTeclado::LarguraTeclado(), altura = TfrmTeclado::AlturaTeclado();
        int topo = 0, esquerda = 0;
        if (touch_->tecladoNaBase()) {
            topo = height() - altura - baixo_->height();
            esquerda = (width() - largura) / 2;
        } else {
            topo = touchTopo_->y() - altura - 10;
            esquerda = touchTopo_->width() >= 600 ? touchTopo_->x() + touchTopo_->width() - largura : 0;
        }
        TfrmTeclado::MostreTeclado(this, uint16_t(qMax(0, topo)), uint16_t(qMax(0, esquerda)), true)->raise();
    } else if (!touch_->tecladoAberto() && nosso) {
        teclado->hide();
        teclado->deleteLater();
    }
}
