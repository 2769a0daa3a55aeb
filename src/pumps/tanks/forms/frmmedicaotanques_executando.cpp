#include "pumps/tanks/forms/frmmedicaotanques_executando.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

TfrmMedicaoTanques_ExecutandoForm::TfrmMedicaoTanques_ExecutandoForm(QWidget* pai) : QDialog(pai) {
    setObjectName(QLatin1String(TfrmMedicaoTanques_Executando::NomeForma));
    setWindowTitle(QString::fromUtf8("   Medição de tanques"));
    auto* l = new QVBoxLayout(this);
    status_ = new QLabel(this);
    status_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* aviso = new QLabel(QString::fromUtf8("AGUARDE: Este processo demora até 60 segundos por tanque."), this);
    lastResp_ = new QLabel(this);
    lastResp_->setStyleSheet(QStringLiteral("color: navy;"));
    tempo_ = new QLabel(QStringLiteral("00:00:00"), this);
    barra_ = new QProgressBar(this);
    barra_->setRange(0, 100);
    barra_->setTextVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(status_), static_cast<QWidget*>(aviso), static_cast<QWidget*>(lastResp_),
                       static_cast<QWidget*>(tempo_), static_cast<QWidget*>(barra_)})
        l->addWidget(w);
    setMinimumWidth(460);
    timer_ = new QTimer(this);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, [this] { barra_->setValue(barra_->value() >= 100 ? 0 : barra_->value() + 10); });
    timerMedicao_ = new QTimer(this);
    timerMedicao_->setInterval(1000);
    connect(timerMedicao_, &QTimer::timeout, this, [this] {
        ++segundos_;
        tempo_->setText(QTime(0, 0).addSecs(segundos_).toString(QStringLiteral("HH:mm:ss")));
    });
    logica_.mudou = [this] {
        if (logica_.Status != status_->text()) {
            segundos_ = 0;
            tempo_->setText(QStringLiteral("00:00:00"));
        }
        atualize();
    };
}

void TfrmMedicaoTanques_ExecutandoForm::atualize() {
    status_->setText(logica_.Status);
    lastResp_->setText(logica_.LastResp);
}

void TfrmMedicaoTanques_ExecutandoForm::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    timer_->start();
    timerMedicao_->start();
    QTimer::singleShot(500, this, [this] { StartUPTimer(); });
}

void TfrmMedicaoTanques_ExecutandoForm::StartUPTimer() {
    if (iniciou_) return;
    iniciou_ = true;
    logica_.ExecuteMedicoes();
    accept();
}

void TfrmMedicaoTanques_ExecutandoForm::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4) return;
    if (evento->key() == Qt::Key_Escape) {
        // Only before the run starts; a run under way ends with its readings.
        if (!iniciou_) reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}
