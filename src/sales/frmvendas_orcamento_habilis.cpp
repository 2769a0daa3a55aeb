#include "sales/frmvendas_orcamento_habilis.h"

#include "sales/lista_orcamentos_habilis.h"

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

TfrmVendas_Orcamento_HABILIS::TfrmVendas_Orcamento_HABILIS(ListaOrcamentosHabilis& logica, QWidget* pai)
    : QFrame(pai), logica_(logica) {
    setObjectName(QString::fromLatin1(NomeForma));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("TfrmVendas_Orcamento_HABILIS { background: #003054; border: 1px solid #5080A0; }"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 6);
    l->setSpacing(4);
    auto* titulo = rotulo(QStringLiteral("Fichas de Consumo"), this, "white", 12, true);
    titulo->setAlignment(Qt::AlignCenter);
    l->addWidget(titulo);

    bLista_ = new QTableWidget(1, 3, this);
    bLista_->setObjectName(QStringLiteral("bLista"));
    bLista_->setHorizontalHeaderLabels({QStringLiteral("Cartão"), QStringLiteral("Valor Total R$"), QStringLiteral("Orçamento")});
    bLista_->verticalHeader()->hide();
    bLista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bLista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    bLista_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The keys reach the sales screen, which hands them to the list.
    bLista_->setFocusPolicy(Qt::NoFocus);
    bLista_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    bLista_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    bLista_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    bLista_->setStyleSheet(QStringLiteral("QTableWidget { background: #003054; gridline-color: #305070; }"
                                          "QTableWidget::item:selected { background: #FFC58A; color: black; }"));
    bLista_->viewport()->installEventFilter(this);
    l->addWidget(bLista_, 1);

    espera_ = rotulo(QString(), this, "#FFD000", 11, true);
    espera_->setObjectName(QStringLiteral("pnAguarde"));
    espera_->setAlignment(Qt::AlignCenter);
    espera_->setWordWrap(true);
    espera_->setStyleSheet(QStringLiteral("color: #FFD000; background: #202020; border: 1px solid #FFD000; padding: 8px;"));
    espera_->hide();
    l->addWidget(espera_);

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
    bLista_->setStyleSheet(QStringLiteral("QTableWidget { background: #003054; gridline-color: #305070; border: 2px solid %1; }"
                                          "QTableWidget::item:selected { background: #FFC58A; color: black; }")
                               .arg(QLatin1String(logica_.gradeFocada ? "#FFC58A" : "#305070")));
    espera_->setText(logica_.espera);
    espera_->setVisible(logica_.esperaVisivel);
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
