#include "food/frmficha_consulta.h"

#include "common/dialogs/frmteclado.h"
#include "common/dialogs/formulario_modal.h"
#include "food/consulta_comanda.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFicha_Consulta::TfrmFicha_Consulta(ConsultaComanda& logica)
    : FormularioModal(Qt::Window | Qt::FramelessWindowHint), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setWindowTitle(QStringLiteral("Consulta comanda"));
    setFont(FonteArial(28, true));
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addStretch(1);
    btnFechar_ = new QPushButton(QStringLiteral("X"), this);
    btnFechar_->setFocusPolicy(Qt::NoFocus);
    btnFechar_->setAutoDefault(false);
    topo->addWidget(btnFechar_);
    layout->addLayout(topo);
    layout->addStretch(1);
    auto* consulta = new QVBoxLayout;
    consulta->addWidget(new QLabel(QStringLiteral("Consultar comanda"), this), 0, Qt::AlignHCenter);
    ID_ = new QLineEdit(this);
    ID_->setObjectName(QStringLiteral("ID"));
    ID_->setMaxLength(20);
    ID_->setAlignment(Qt::AlignCenter);
    ID_->setMinimumWidth(300);
    consulta->addWidget(ID_, 0, Qt::AlignHCenter);
    layout->addLayout(consulta);
    pnResultado_ = new QFrame(this);
    pnResultado_->setAutoFillBackground(true);
    auto* resultado = new QVBoxLayout(pnResultado_);
    lbResultado_ = new QLabel(pnResultado_);
    lbResultado_->setObjectName(QStringLiteral("lbResultado"));
    lbResultado_->setAlignment(Qt::AlignCenter);
    lbResultado_->setFont(FonteArial(48, true));
    resultado->addWidget(lbResultado_);
    pnConsumo_ = new QFrame(pnResultado_);
    auto* consumo = new QVBoxLayout(pnConsumo_);
    consumo->addWidget(new QLabel(QStringLiteral("Consumo registrado"), pnConsumo_), 0, Qt::AlignHCenter);
    lbConsumo_ = new QLabel(pnConsumo_);
    lbConsumo_->setAlignment(Qt::AlignCenter);
    consumo->addWidget(lbConsumo_);
    resultado->addWidget(pnConsumo_);
    // The answer's panel is wide on the screen it was made for, never wider than the window.
    pnResultado_->setMaximumWidth(1100);
    layout->addWidget(pnResultado_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    ID_->installEventFilter(this);
    connect(ID_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.digite(t);
        if (ID_->text() != logica_.texto()) ID_->setText(logica_.texto());
    });
    connect(btnFechar_, &QPushButton::clicked, this, [this] {
        logica_.Feche();
        sincronize();
    });
    logica_.mostre = [this] {
        sincronize();
        QApplication::processEvents();
    };
    setWindowState(Qt::WindowMaximized);
    sincronize();
}

void TfrmFicha_Consulta::sincronize() {
    using R = ConsultaComanda::Resultado;
    if (ID_->text() != logica_.texto()) ID_->setText(logica_.texto());
    lbResultado_->setText(logica_.textoResultado());
    QPalette p = pnResultado_->palette();
    p.setColor(QPalette::Window, logica_.resultado() == R::ExisteConsumo ? QColor(Qt::red) : QColor(Qt::darkGreen));
    p.setColor(QPalette::WindowText, Qt::white);
    pnResultado_->setPalette(p);
    pnResultado_->setVisible(logica_.resultado() != R::Nenhum);
    pnConsumo_->setVisible(logica_.resultado() == R::ExisteConsumo);
    lbConsumo_->setText(logica_.consumo());
    if (logica_.fechada() && isVisible()) done(Accepted);
}

bool TfrmFicha_Consulta::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == ID_ && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            logica_.Consulte();
            sincronize();
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

bool TfrmFicha_Consulta::encerrado() const { return logica_.fechada(); }

void TfrmFicha_Consulta::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    PosicioneTeclado(this);
}
