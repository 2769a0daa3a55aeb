#include "food/frmfood_repique.h"

#include "common/dialogs/frmteclado.h"
#include "common/formularios.h"
#include "food/repique.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFOOD_Repique::TfrmFOOD_Repique(Repique& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setWindowTitle(QStringLiteral("Repique"));
    setFont(FonteArial(14));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("   Repique")));
    auto* campos = new QFormLayout;
    cf_ = new QLabel(this);
    venda_ = new QLabel(this);
    recebido_ = new QLabel(this);
    troco_ = new QLabel(this);
    for (QLabel* l : {venda_, recebido_, troco_}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    campos->addRow(QStringLiteral("CF nº :"), cf_);
    campos->addRow(QStringLiteral("Valor da venda R$"), venda_);
    campos->addRow(QStringLiteral("Valor recebido R$"), recebido_);
    campos->addRow(QStringLiteral("Troco R$"), troco_);
    valor_ = new QLineEdit(this);
    valor_->setAlignment(Qt::AlignRight);
    // The box stands out while it has the focus.
    valor_->setStyleSheet(QStringLiteral("QLineEdit:focus { background: #FF8040; }"));
    campos->addRow(QStringLiteral("Valor do repique R$:"), valor_);
    layout->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    btnRegistrar_ = new QPushButton(QStringLiteral("F4 - Registrar repique"), this);
    btnCancelar_ = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    for (QPushButton* b : {btnRegistrar_, btnCancelar_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    valor_->installEventFilter(this);
    connect(valor_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.digiteValor(t);
        if (valor_->text() != logica_.valor()) valor_->setText(logica_.valor());
    });
    connect(btnRegistrar_, &QPushButton::clicked, this, [this] { registre(); });
    connect(btnCancelar_, &QPushButton::clicked, this, [this] { escape(); });
    CentralizeForm(this);
    sincronize();
}

void TfrmFOOD_Repique::registre() {
    logica_.Registre();
    sincronize();
}

void TfrmFOOD_Repique::sincronize() {
    cf_->setText(logica_.cf());
    venda_->setText(logica_.valorVenda());
    recebido_->setText(logica_.valorRecebido());
    troco_->setText(logica_.troco());
    if (valor_->text() != logica_.valor()) valor_->setText(logica_.valor());
    btnRegistrar_->setEnabled(logica_.habilitado());
    btnCancelar_->setEnabled(logica_.habilitado());
    valor_->setEnabled(logica_.habilitado());
    if (logica_.focoPedido()) {
        logica_.focoAtendido();
        valor_->setFocus();
        valor_->selectAll();
    }
    if (logica_.fechado() && isVisible()) done(Accepted);
}

void TfrmFOOD_Repique::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (evento->key() == Qt::Key_F4 && evento->modifiers() == Qt::NoModifier) {
        registre();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

bool TfrmFOOD_Repique::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == valor_ && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_F4) {
            keyPressEvent(k);
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            logica_.ValorEnter();
            sincronize();
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

bool TfrmFOOD_Repique::encerrado() const { return logica_.fechado(); }

void TfrmFOOD_Repique::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    PosicioneTeclado(this);
}

void TfrmFOOD_Repique::escape() {
    logica_.Cancele();
    sincronize();
}
