#include "sales/frmbalanca_leitura.h"

#include "common/formularios.h"
#include "sales/balanca_leitura.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

TfrmBalanca_Leitura::TfrmBalanca_Leitura(LeituraBalancaTela& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setMinimumSize(360, 200);
    setFont(FonteArial(14));
    auto* layout = new QVBoxLayout(this);
    titulo_ = new QLabel(this);
    titulo_->setFont(FonteArial(14, true));
    arrastePor(titulo_);
    modelo_ = new QLabel(this);
    porta_ = new QLabel(this);
    msg_ = new QLabel(this);
    msg_->setAlignment(Qt::AlignCenter);
    msg_->setFont(FonteArial(18, true));
    peso_ = new QLabel(this);
    peso_->setAlignment(Qt::AlignCenter);
    peso_->setFont(FonteArial(24, true));
    hint_ = new QLabel(this);
    for (QLabel* l : {titulo_, modelo_, porta_, msg_, peso_, hint_}) layout->addWidget(l);
    logica_.processeEventos = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); };
    logica_.escPressionado = [this] { return escPressionado_; };
    // The first reading waits for the window to show.
    QTimer::singleShot(500, this, [this] {
        logica_.Start();
        sincronize();
    });
    CentralizeForm(this);
    sincronize();
}

void TfrmBalanca_Leitura::sincronize() {
    titulo_->setText(logica_.titulo());
    modelo_->setText(logica_.lModelo());
    porta_->setText(logica_.lPorta());
    msg_->setText(logica_.Msg());
    msg_->setVisible(logica_.msgVisivel());
    peso_->setText(logica_.lPeso());
    peso_->setVisible(logica_.pesoVisivel());
    hint_->setText(logica_.lHint());
    if (logica_.fechado() && isVisible()) done(logica_.resultado() == 1 ? Accepted : Rejected);
}

bool TfrmBalanca_Leitura::encerrado() const { return logica_.fechado(); }

void TfrmBalanca_Leitura::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (evento->key() == Qt::Key_Escape) {
        escPressionado_ = true;
        if (!logica_.lendo()) logica_.Esc();
    } else if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        logica_.Enter();
    }
    sincronize();
}

void TfrmBalanca_Leitura::keyReleaseEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape && !evento->isAutoRepeat()) escPressionado_ = false;
    FormularioModal::keyReleaseEvent(evento);
}

void TfrmBalanca_Leitura::mousePressEvent(QMouseEvent* evento) {
    logica_.Clique();
    sincronize();
    FormularioModal::mousePressEvent(evento);
}

void TfrmBalanca_Leitura::escape() {
    if (!logica_.lendo()) logica_.Esc();
    sincronize();
}
