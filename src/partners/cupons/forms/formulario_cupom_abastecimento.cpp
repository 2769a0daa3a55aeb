#include "partners/cupons/forms/formulario_cupom_abastecimento.h"

#include "common/formularios.h"

#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

FormularioCupomAbastecimento::FormularioCupomAbastecimento(const QString& titulo, const QString& barra, int tamanhoCupom,
                                                           const QString& estilo)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(titulo);
    setFont(FonteArial(14));
    setMinimumWidth(560);
    // The focused field in the colour 4227327 (red 255, green 128, blue 64).
    setStyleSheet(QStringLiteral("QLineEdit { background-color: white; } QLineEdit:focus { background-color: rgb(255, 128, 64); }") +
                  estilo);
    layout_ = new QVBoxLayout(this);
    layout_->addWidget(barraTitulo(barra));
    lBico = new QLabel(this);
    lAbastecimento = new QLabel(this);
    layout_->addWidget(lBico);
    layout_->addWidget(lAbastecimento);
    campos_ = new QFormLayout;
    Cupom = new QLineEdit(this);
    Cupom->setMaxLength(tamanhoCupom);
    campos_->addRow(QStringLiteral("Cupom"), Cupom);
    lDesconto = new QLabel(this);
    lVersao = new QLabel(this);
    pnComunicando = new QLabel(this);
}

void FormularioCupomAbastecimento::termine() {
    layout_->addWidget(lVersao);
    pnComunicando->setAlignment(Qt::AlignCenter);
    pnComunicando->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 200); padding: 8px;"));
    layout_->addWidget(pnComunicando);
}

void FormularioCupomAbastecimento::mostre(const QString& bico, const QString& abastecimento, const QString& desconto,
                                          const QString& versao, const QString& painel, const QString& cupom) {
    lBico->setText(bico);
    lAbastecimento->setText(abastecimento);
    lDesconto->setText(desconto);
    lVersao->setText(versao);
    pnComunicando->setText(painel);
    pnComunicando->setVisible(!painel.isEmpty());
    if (Cupom->text() != cupom) Cupom->setText(cupom);
}

bool FormularioCupomAbastecimento::tecleNoCampo(QEvent* evento, const QList<int>& teclas) {
    if (evento->type() != QEvent::KeyPress) return false;
    if (comunicando()) return true;
    auto* k = static_cast<QKeyEvent*>(evento);
    for (int t : teclas)
        if (k->key() == t) {
            tecla(k->key(), k->modifiers());
            return true;
        }
    return false;
}

void FormularioCupomAbastecimento::keyPressEvent(QKeyEvent* evento) { tecla(evento->key(), evento->modifiers()); }

void FormularioCupomAbastecimento::setVisible(bool visivel) {
    // Placed before its first showing: a window shown unplaced is put where the window manager
    // likes (the screen's corner). Over the window the operator called it from, the sales screen.
    if (visivel && !posicionado_) {
        posicionado_ = true;
        adjustSize();
        const QWidget* principal = QApplication::activeWindow();
        if (principal && principal != this) {
            const QRect area = principal->frameGeometry();
            move(area.topLeft() + PosicaoCentralizada(area.size(), frameGeometry().size()));
        } else {
            CentralizeForm(this);
        }
    }
    FormularioModal::setVisible(visivel);
}

void FormularioCupomAbastecimento::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    if (iniciado_) return;
    iniciado_ = true;
    // The start-up checks run once the window is up, as its start-up timer did.
    QTimer::singleShot(0, this, [this] { inicie(); });
}
