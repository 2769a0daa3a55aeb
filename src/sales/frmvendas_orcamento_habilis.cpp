#include "sales/frmvendas_orcamento_habilis.h"

#include "sales/lista_orcamentos_habilis.h"

#include "common/controles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLabel* rotulo(const QString& texto, QWidget* pai, const char* cor, int pontos, bool negrito) {
    auto* l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setPointSize(pontos);
    f.setBold(negrito);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(cor)));
    return l;
}

}  // namespace

TfrmVendas_Orcamento_HABILIS::TfrmVendas_Orcamento_HABILIS(ListaOrcamentosHabilis& logica, const QColor& fundo, QWidget* pai)
    : QFrame(pai), logica_(logica) {
    setObjectName(QString::fromLatin1(NomeForma));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, fundo);
    setPalette(p);
    setStyleSheet(QStringLiteral("TfrmVendas_Orcamento_HABILIS { background: %1; border: 1px solid #5080A0; }").arg(fundo.name()));
    resize(300, 300);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 6);
    l->setSpacing(4);
    auto* titulo = rotulo(QStringLiteral("Fichas de Consumo"), this, "white", 12, true);
    titulo->setAlignment(Qt::AlignCenter);
    l->addWidget(titulo);
    // The grid's titles stand over it, placed by the panel's edges.
    cabecalho_ = new QWidget(this);
    cabecalho_->setFixedHeight(20);
    l->addWidget(cabecalho_);
    lCartao_ = rotulo(QStringLiteral("Cartão"), this, "white", 10, true);
    lCartao_->setObjectName(QStringLiteral("lCartao"));
    lValorTotal_ = rotulo(QStringLiteral("Valor Total R$"), this, "white", 10, true);
    lValorTotal_->setObjectName(QStringLiteral("lValorTotal"));
    lValorTotal_->adjustSize();

    bLista_ = new QTableWidget(1, 3, this);
    bLista_->setObjectName(QStringLiteral("bLista"));
    bLista_->setHorizontalHeaderLabels({QStringLiteral("Cartão"), QStringLiteral("Valor Total R$"), QStringLiteral("Orçamento")});
    bLista_->horizontalHeader()->hide();
    bLista_->verticalHeader()->hide();
    bLista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bLista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    bLista_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The keys reach the sales screen, which hands them to the list.
    bLista_->setFocusPolicy(Qt::NoFocus);
    bLista_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    bLista_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    bLista_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    QPalette pg = bLista_->palette();
    pg.setColor(QPalette::Base, fundo);
    pg.setColor(QPalette::Highlight, CorSelecao);
    pg.setColor(QPalette::HighlightedText, Qt::black);
    bLista_->setPalette(pg);
    estiloGrade_ = QStringLiteral("QTableWidget { background: %1; gridline-color: #305070; border: 2px solid %2; }"
                                  "QTableWidget::item:selected { background: %3; color: black; }")
                       .arg(fundo.name(), QStringLiteral("%1"), CorSelecao.name());
    bLista_->setStyleSheet(estiloGrade_.arg(QStringLiteral("#305070")));
    bLista_->viewport()->installEventFilter(this);
    l->addWidget(bLista_, 1);

    espera_ = rotulo(QString(), this, "#FFD000", 11, true);
    espera_->setObjectName(QStringLiteral("pnAguarde"));
    espera_->setAlignment(Qt::AlignCenter);
    espera_->setWordWrap(true);
    espera_->setStyleSheet(QStringLiteral("color: #FFD000; background: #202020; border: 1px solid #FFD000; padding: 8px;"));
    espera_->setFixedWidth(260);
    espera_->hide();
    espera_->move(5, 200);

    busca_ = new QLineEdit(this);
    busca_->setObjectName(QStringLiteral("edBusca"));
    busca_->setFocusPolicy(Qt::NoFocus);
    busca_->setReadOnly(true);
    busca_->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; border: 2px solid #FFC58A; }"));
    busca_->hide();

    dica_ = new QWidget(this);
    auto* ld = new QHBoxLayout(dica_);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->addWidget(rotulo(QStringLiteral("ENTER"), dica_, "#FFD000", 10, true));
    ld->addWidget(rotulo(QStringLiteral("Gerar cupom"), dica_, "white", 10, false));
    ld->addStretch(1);
    l->addWidget(dica_);
    atualize();
}

void TfrmVendas_Orcamento_HABILIS::atualize() {
    const int linhas = logica_.linhas();
    bLista_->setRowCount(linhas);
    const QColor cores[] = {Qt::white, Qt::yellow, QColor(0xC0, 0xC0, 0xC0)};
    for (int r = 0; r < linhas; ++r) {
        const QStringList c = logica_.celulas(r);
        for (int col = 0; col < 3; ++col) {
            auto* item = bLista_->item(r, col);
            if (!item) {
                item = new QTableWidgetItem;
                bLista_->setItem(r, col, item);
            }
            item->setText(c[col]);
            item->setForeground(cores[col]);
            item->setTextAlignment(col == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter));
        }
    }
    if (logica_.linhaAtual >= 0 && logica_.linhaAtual < linhas) {
        bLista_->selectRow(logica_.linhaAtual);
        bLista_->scrollToItem(bLista_->item(logica_.linhaAtual, 0));
    }
    DefinaEstilo(bLista_, estiloGrade_.arg(logica_.gradeFocada ? CorSelecao.name() : QStringLiteral("#305070")));
    espera_->setText(logica_.espera);
    espera_->setVisible(logica_.esperaVisivel);
    if (logica_.esperaVisivel) espera_->raise();
    busca_->setText(logica_.busca);
    busca_->setVisible(logica_.buscaVisivel);
    if (logica_.buscaVisivel) {
        busca_->raise();
        busca_->setCursorPosition(int(logica_.busca.size()));
    }
    dica_->setVisible(logica_.dicaVisivel());
    resizeEvent(nullptr);
}

void TfrmVendas_Orcamento_HABILIS::resizeEvent(QResizeEvent* evento) {
    if (evento) QFrame::resizeEvent(evento);
    // The search box over the middle of the panel.
    const int largura = qMax(120, width() - 40);
    busca_->setGeometry((width() - largura) / 2, height() / 2 - 14, largura, 28);
    // The card's title at the left, the total's at the right; the wait text in the middle.
    const int y = cabecalho_->y();
    lCartao_->move(8, y);
    lValorTotal_->move(width() - 8 - lValorTotal_->width(), y);
    espera_->adjustSize();
    espera_->move((width() - espera_->width()) / 2, espera_->y());
    const int visiveis = bLista_->rowHeight(0) > 0 ? bLista_->viewport()->height() / bLista_->rowHeight(0) : 0;
    logica_.linhasVisiveis = visiveis;
}

bool TfrmVendas_Orcamento_HABILIS::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == bLista_->viewport()) {
        if (evento->type() == QEvent::MouseButtonPress) {
            const int linha = bLista_->rowAt(int(static_cast<QMouseEvent*>(evento)->position().y()));
            if (linha >= 0) logica_.linhaAtual = linha;
            logica_.focalizeGrade();
            return true;
        }
        if (evento->type() == QEvent::MouseButtonDblClick) {
            logica_.bListaDblClick();
            return true;
        }
    }
    return QFrame::eventFilter(objeto, evento);
}
