#include "partners/fidelidade/frmfidelidade_lumbrex.h"

#include "common/formularios.h"
#include "partners/fidelidade/lumbrex.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmFidelidade_Lumbrex::TfrmFidelidade_Lumbrex(TelaFidelidadeLumbrex& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setWindowTitle(QStringLiteral("   Programa de fidelidade"));
    setFont(FonteArial(14));
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("   Programa de fidelidade")));
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("NSU: "), new QLabel(logica_.nsu, this));
    cartao_ = new QLineEdit(this);
    cartao_->setMaxLength(16);
    cartao_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,16}")), cartao_));
    // The focused field in orange, as in every loyalty dialog.
    cartao_->setStyleSheet(QStringLiteral("QLineEdit:focus { background-color: rgb(255, 128, 64); }"));
    cartao_->installEventFilter(this);
    campos->addRow(QStringLiteral("Número do cartão"), cartao_);
    layout->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    auto* registrar = new QPushButton(QStringLiteral("F4 - Registrar"), this);
    auto* retornar = new QPushButton(QStringLiteral("ESC - Retornar"), this);
    for (QPushButton* b : {registrar, retornar}) {
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(registrar, &QPushButton::clicked, this, [this] { tecla(Qt::Key_F4, Qt::NoModifier); });
    connect(retornar, &QPushButton::clicked, this, &TfrmFidelidade_Lumbrex::escape);
    cartao_->setText(logica_.cartaoDigitado);
    CentralizeForm(this);
    cartao_->setFocus();
}

void TfrmFidelidade_Lumbrex::tecla(int key, Qt::KeyboardModifiers modificadores) {
    logica_.cartaoDigitado = cartao_->text();
    logica_.tecla(key, modificadores);
    if (logica_.fechado() && isVisible()) done(logica_.registrado() ? Accepted : Rejected);
}

bool TfrmFidelidade_Lumbrex::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == cartao_ && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_F4 ||
            k->key() == Qt::Key_Escape) {
            tecla(k->key(), k->modifiers());
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmFidelidade_Lumbrex::keyPressEvent(QKeyEvent* evento) { tecla(evento->key(), evento->modifiers()); }

bool TfrmFidelidade_Lumbrex::encerrado() const { return logica_.fechado(); }

void TfrmFidelidade_Lumbrex::escape() { tecla(Qt::Key_Escape, Qt::NoModifier); }
