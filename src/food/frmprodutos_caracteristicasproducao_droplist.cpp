#include "food/frmprodutos_caracteristicasproducao_droplist.h"

#include "common/dialogs/frmteclado.h"
#include "common/estado.h"
#include "common/formularios.h"
#include "food/caracteristicas_producao.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmProdutos_CaracteristicasProducao_DropList::TfrmProdutos_CaracteristicasProducao_DropList(CaracteristicasProducao& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setWindowTitle(QStringLiteral("Características para produção do ítem"));
    setFont(FonteArial(14));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("   Características para produção do ítem")));
    layout->addWidget(new QLabel(QStringLiteral("Selecione as características desejadas"), this));
    grade_ = new QTableWidget(0, 2, this);
    grade_->horizontalHeader()->hide();
    grade_->verticalHeader()->hide();
    grade_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grade_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A touch-screen till shows the list taller, for fingers.
    const bool toque = frmMain().TelaToque();
    grade_->setMinimumHeight(toque ? 395 : 200);
    if (toque) setMinimumHeight(525);
    layout->addWidget(grade_, 1);
    layout->addWidget(new QLabel(QStringLiteral("ESPAÇO marcar/desmarcar."), this));
    painel_ = new QFrame(this);
    painel_->setFrameShape(QFrame::Box);
    auto* p = new QVBoxLayout(painel_);
    p->addWidget(new QLabel(QStringLiteral("   Pedido especial manual"), painel_));
    p->addWidget(new QLabel(QStringLiteral("Descrição"), painel_));
    descricao_ = new QPlainTextEdit(painel_);
    descricao_->setMaximumHeight(80);
    p->addWidget(descricao_);
    auto* bp = new QHBoxLayout;
    auto* registrar = new QPushButton(QStringLiteral("Registrar F4"), painel_);
    auto* cancelarManual = new QPushButton(QStringLiteral("Cancelar ESC"), painel_);
    bp->addWidget(registrar);
    bp->addWidget(cancelarManual);
    p->addLayout(bp);
    layout->addWidget(painel_);
    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK  ENTER"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    for (QPushButton* b : {registrar, cancelarManual, ok, cancelar}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    grade_->installEventFilter(this);
    descricao_->installEventFilter(this);
    connect(grade_, &QTableWidget::cellClicked, this, [this](int linha) {
        logica_.Clique(linha);
        sincronize();
    });
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (!sincronizando_) logica_.selecione(linha);
    });
    connect(descricao_, &QPlainTextEdit::textChanged, this, [this] {
        if (!sincronizando_) logica_.digiteDescricao(descricao_->toPlainText());
    });
    connect(registrar, &QPushButton::clicked, this, [this] {
        logica_.RegistreManual();
        sincronize();
    });
    connect(cancelarManual, &QPushButton::clicked, this, [this] {
        logica_.CanceleManual();
        sincronize();
    });
    connect(ok, &QPushButton::clicked, this, [this] { confirme(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { escape(); });
    CentralizeForm(this);
    sincronize();
    grade_->setFocus();
}

void TfrmProdutos_CaracteristicasProducao_DropList::confirme() {
    logica_.Confirme();
    sincronize();
}

void TfrmProdutos_CaracteristicasProducao_DropList::sincronize() {
    sincronizando_ = true;
    const auto& linhas = logica_.linhas();
    grade_->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const QString textos[2] = {linhas[i].marcada ? QStringLiteral("✔") : QString(), linhas[i].texto};
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = grade_->item(i, c);
            if (!item) grade_->setItem(i, c, item = new QTableWidgetItem);
            item->setText(textos[c]);
        }
    }
    if (grade_->currentRow() != logica_.linhaAtual() && !linhas.isEmpty()) grade_->setCurrentCell(logica_.linhaAtual(), 1);
    const bool abrindo = logica_.painelManual() && !painel_->isVisible();
    painel_->setVisible(logica_.painelManual());
    if (abrindo) {
        descricao_->setPlainText(logica_.descricao());
        descricao_->setFocus();
    } else if (!logica_.painelManual()) {
        grade_->setFocus();
    }
    sincronizando_ = false;
    if (logica_.fechado() && isVisible()) done(logica_.confirmado() ? Accepted : Rejected);
}

void TfrmProdutos_CaracteristicasProducao_DropList::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (evento->key() == Qt::Key_F4) {
        if (evento->modifiers() == Qt::NoModifier) {
            logica_.RegistreManual();
            sincronize();
        }
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        confirme();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

bool TfrmProdutos_CaracteristicasProducao_DropList::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (objeto == grade_ && k->key() == Qt::Key_Space) {
            logica_.Espaco();
            sincronize();
            return true;
        }
        if (k->key() == Qt::Key_F4 || (objeto == grade_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))) {
            keyPressEvent(k);
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

bool TfrmProdutos_CaracteristicasProducao_DropList::encerrado() const { return logica_.fechado(); }

void TfrmProdutos_CaracteristicasProducao_DropList::escape() {
    if (logica_.painelManual()) logica_.CanceleManual();
    else logica_.Cancele();
    sincronize();
}

void TfrmProdutos_CaracteristicasProducao_DropList::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    PosicioneTeclado(this);
}
