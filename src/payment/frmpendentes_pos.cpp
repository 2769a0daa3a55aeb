#include "payment/frmpendentes_pos.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

FrmPendentesPOS::FrmPendentesPOS(OpcoesPendentesPOS opcoes, std::function<int32_t()> caixa, QWidget* pai)
    : QFrame(pai), logica_(opcoes), caixa_(std::move(caixa)) {
    setObjectName(QStringLiteral("pnPOSPEMU_PGCF"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    lista_ = new QTableWidget(this);
    lista_->setObjectName(QStringLiteral("pnPOSPEMU_PGCF_Lista"));
    lista_->setColumnCount(PainelPendentesPOS::Colunas);
    lista_->setColumnHidden(5, true);
    lista_->horizontalHeader()->hide();
    lista_->verticalHeader()->hide();
    // Each coupon on one line: the columns as wide as their texts, the total taking the rest.
    lista_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lista_->horizontalHeader()->setStretchLastSection(true);
    lista_->setWordWrap(false);
    lista_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lista_->verticalHeader()->setDefaultSectionSize(lista_->fontMetrics().height() + 8);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setFocusPolicy(Qt::StrongFocus);
    lista_->installEventFilter(this);
    l->addWidget(lista_, 1);
    ajuda_ = new QLabel(QStringLiteral("Tecle ENTER para baixar"), this);
    ajuda_->setObjectName(QStringLiteral("pnPOSPEMU_PGCF_Help"));
    ajuda_->hide();
    l->addWidget(ajuda_);
    // Placed by the screen, which gives it the height it asks for as far as there is room.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    resize(width(), AlturaRepouso);
    hide();
}

void FrmPendentesPOS::AtualizePainelCuponsPendentesPOS() {
    logica_.AtualizePainelCuponsPendentesPOS(caixa_ ? caixa_() : 0);
    sincronize();
}

void FrmPendentesPOS::sincronize() {
    const QList<QStringList>& linhas = logica_.linhas();
    lista_->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i)
        for (int c = 0; c < PainelPendentesPOS::Colunas; ++c)
            lista_->setItem(i, c, new QTableWidgetItem(linhas[i].value(c)));
    if (!linhas.isEmpty()) lista_->selectRow(logica_.selecionada());
    ajuda_->setVisible(logica_.ajuda());
    if (alturaDesejada() != altura_) {
        altura_ = alturaDesejada();
        updateGeometry();
        resize(width(), altura_);
    }
    setVisible(logica_.visivel());
    if (isVisible()) raise();
}

int FrmPendentesPOS::alturaDesejada() const {
    const QMargins m = layout()->contentsMargins();
    const int linhas = lista_->rowCount() * lista_->verticalHeader()->defaultSectionSize() + 2 * lista_->frameWidth();
    return qMax(AlturaRepouso, linhas + m.top() + m.bottom()) + (logica_.expandido() ? PainelPendentesPOS::Crescimento : 0);
}

QSize FrmPendentesPOS::sizeHint() const { return {QFrame::sizeHint().width(), altura_}; }

bool FrmPendentesPOS::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lista_) {
        switch (evento->type()) {
        case QEvent::FocusIn:
            logica_.pnPOSPEMU_PGCF_ListaEnter();
            sincronize();
            break;
        case QEvent::FocusOut:
            logica_.pnPOSPEMU_PGCF_ListaExit(caixa_ ? caixa_() : 0);
            sincronize();
            break;
        case QEvent::KeyPress: {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                logica_.selecione(lista_->currentRow());
                logica_.pnPOSPEMU_PGCF_ListaKeyPress_Enter(caixa_ ? caixa_() : 0);
                sincronize();
                return true;  // swallowed
            }
            break;
        }
        default: break;
        }
    }
    return QFrame::eventFilter(objeto, evento);
}
