#include "partners/cupons/forms/frmzumpy_selecaoformapg.h"

#include "common/formularios.h"
#include "partners/cupons/venda_zumpy.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmZumpy_SelecaoFormaPG::TfrmZumpy_SelecaoFormaPG(SelecaoFormaZumpy& logica, std::function<void()> aoMover)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica), aoMover_(std::move(aoMover)) {
    setWindowTitle(QStringLiteral("Zumpy"));
    setFont(FonteArial(14));
    setMinimumSize(560, 260);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("  Selecione a forma de pagamento")));
    Lista = new QTableWidget(int(logica_.linhas.size()), 5, this);
    Lista->setHorizontalHeaderLabels({QStringLiteral("Forma de pagamento"), QStringLiteral("R$/L"),
                                      QStringLiteral("Total R$"), QStringLiteral("Desc.R$"), QString()});
    Lista->setColumnHidden(4, true);
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->verticalHeader()->hide();
    Lista->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Lista->setStyleSheet(QStringLiteral("QTableWidget { background-color: white; }"));
    for (int i = 0; i < int(logica_.linhas.size()); ++i) {
        const LinhaFormaZumpy& l = logica_.linhas[size_t(i)];
        const QStringList c{l.descricao, l.pplTexto(), l.totalTexto(), l.descontoTexto(), QString::number(l.indiceForma)};
        for (int j = 0; j < c.size(); ++j) {
            auto* item = new QTableWidgetItem(c[j]);
            if (j > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Lista->setItem(i, j, item);
        }
    }
    layout->addWidget(Lista);
    connect(Lista, &QTableWidget::currentCellChanged, this, [this](int linha) {
        logica_.mova(linha);
        if (aoMover_) aoMover_();
    });
    connect(Lista, &QTableWidget::cellDoubleClicked, this, [this](int linha) {
        logica_.mova(linha);
        logica_.escolha();
        sincronize();
    });
    Lista->installEventFilter(this);
    sincronize();
}

void TfrmZumpy_SelecaoFormaPG::sincronize() {
    if (Lista->currentRow() != logica_.atual) Lista->setCurrentCell(logica_.atual, 0);
    if (logica_.fechado && isVisible()) done(logica_.confirmado ? Accepted : Rejected);
}

bool TfrmZumpy_SelecaoFormaPG::encerrado() const { return logica_.fechado; }

void TfrmZumpy_SelecaoFormaPG::escape() {
    logica_.escape();
    sincronize();
}

void TfrmZumpy_SelecaoFormaPG::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        logica_.escolha();
        sincronize();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        escape();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

bool TfrmZumpy_SelecaoFormaPG::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Lista && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) {
            keyPressEvent(static_cast<QKeyEvent*>(evento));
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}
