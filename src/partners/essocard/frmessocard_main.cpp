#include "partners/essocard/frmessocard_main.h"

#include "partners/essocard/venda_essocard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

TfrmEssoCard_Main::TfrmEssoCard_Main(TelaEssoCard& logica, QWidget* pai) : QDialog(pai), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setWindowTitle(QStringLiteral("EssoCARD"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(520, 300);
    auto* raiz = new QVBoxLayout(this);
    tempo_ = new QLabel(this);
    tempo_->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold;"));
    tempo_->setAlignment(Qt::AlignCenter);
    raiz->addWidget(tempo_);
    bico_ = new QLabel(this);
    volume_ = new QLabel(this);
    valor_ = new QLabel(this);
    for (QLabel* l : {bico_, volume_, valor_}) {
        l->setStyleSheet(QStringLiteral("font-size: 14pt;"));
        raiz->addWidget(l);
    }
    auto* aviso = new QHBoxLayout;
    aviso->addWidget(new QLabel(QStringLiteral("Aguarde o fim da transação EssoCARD ou tecle"), this));
    tecla_ = new QLabel(this);
    tecla_->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold; color: maroon;"));
    aviso->addWidget(tecla_);
    aviso->addWidget(new QLabel(QStringLiteral("para abortar."), this));
    aviso->addStretch();
    raiz->addLayout(aviso);
    pnOK_ = new QFrame(this);
    auto* ok = new QVBoxLayout(pnOK_);
    ok->addWidget(new QLabel(QStringLiteral("Transação efetivada com sucesso!"), pnOK_));
    ok->addWidget(new QLabel(QStringLiteral("Aguarde..."), pnOK_));
    pnOK_->setStyleSheet(QStringLiteral("background: green; color: white; font-size: 14pt; font-weight: bold;"));
    pnOK_->hide();
    raiz->addWidget(pnOK_);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] {
        logica_.TimerTimer();
        sincronize();
    });
    espera_ = new QTimer(this);
    espera_->setInterval(100);
    connect(espera_, &QTimer::timeout, this, [this] {
        if (logica_.verifiqueResposta()) termine();
    });
    startUp_ = new QTimer(this);
    startUp_->setSingleShot(true);
    startUp_->setInterval(1000);
    connect(startUp_, &QTimer::timeout, this, [this] {
        if (logica_.StartUpTimer()) espera_->start();
        else termine();
    });
    timer_->start();
    startUp_->start();
    sincronize();
}

void TfrmEssoCard_Main::termine() {
    espera_->stop();
    sincronize();
    if (logica_.resultado() > 0) {
        // The cashier sees the success for three seconds before the list goes on.
        QTimer::singleShot(3000, this, [this] { done(1); });
    } else {
        done(QDialog::Rejected);
    }
}

void TfrmEssoCard_Main::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4 || evento->key() == Qt::Key_Escape) return;
    if (!evento->text().isEmpty()) {
        logica_.FormKeyPress(evento->text().at(0));
        if (!logica_.aguardando() && logica_.resultado() != 0) termine();
    }
}

void TfrmEssoCard_Main::sincronize() {
    tempo_->setText(logica_.Tempo());
    bico_->setText(logica_.Bico());
    volume_->setText(logica_.Volume());
    valor_->setText(logica_.Valor());
    tecla_->setText(logica_.Tecla());
    pnOK_->setVisible(logica_.pnOKVisivel());
}
