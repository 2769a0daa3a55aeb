#include "cash/forms/frmexportando_pemu.h"

#include "common/operador.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>

namespace {

QPointer<TfrmExportando_PEMU>& janelaExportando() {
    static QPointer<TfrmExportando_PEMU> j;
    return j;
}

// The look is free: three of the style's pictures, the shift's files on their way.
QPixmap figuraExportando(int quadro) {
    static const QStyle::StandardPixmap figuras[] = {QStyle::SP_ComputerIcon, QStyle::SP_FileIcon,
                                                    QStyle::SP_DriveNetIcon};
    return QApplication::style()->standardIcon(figuras[quadro]).pixmap(32, 32);
}

}  // namespace

void TfrmExportando_PEMU::MostreMensagem(const QString& mensagem) {
    const QCoreApplication* aplicacao = QCoreApplication::instance();
    if (!qobject_cast<const QApplication*>(aplicacao) || QThread::currentThread() != aplicacao->thread()) return;
    if (!janelaExportando()) {
        janelaExportando() = new TfrmExportando_PEMU;
        operador().exibaNaoModal(*janelaExportando(), QLatin1String(NomeForma));
    }
    TfrmExportando_PEMU* j = janelaExportando();
    j->mensagem_->setText(mensagem);
    j->animacao_.inicie();
    j->mostreQuadro();
    j->timer_->start(AnimacaoExportacao::Intervalo);
    if (j->isVisible()) j->repaint();
}

void TfrmExportando_PEMU::Feche() {
    if (!janelaExportando()) return;
    TfrmExportando_PEMU* j = janelaExportando();
    janelaExportando() = nullptr;
    j->fechando_ = true;
    j->timer_->stop();
    j->close();
    delete j;
}

TfrmExportando_PEMU* TfrmExportando_PEMU::instancia() { return janelaExportando(); }

TfrmExportando_PEMU::TfrmExportando_PEMU() : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Exportando Dados"));
    // On top, yet the keys stay with the closing and its messages.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    figura_ = new QLabel(this);
    figura_->setFixedSize(36, 36);
    mensagem_ = new QLabel(this);
    mensagem_->setAlignment(Qt::AlignCenter);
    mensagem_->setWordWrap(true);
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(6, 4, 6, 4);
    linha->addWidget(figura_);
    linha->addWidget(mensagem_, 1);
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &TfrmExportando_PEMU::avanceAnimacao);
    // A third of the screen's height less 50 pixels, centred across.
    resize(354, 62);
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + area.height() / 3 - 50);
    }
}

QString TfrmExportando_PEMU::mensagem() const { return mensagem_->text(); }

void TfrmExportando_PEMU::avanceAnimacao() {
    animacao_.avance();
    mostreQuadro();
}

void TfrmExportando_PEMU::mostreQuadro() { figura_->setPixmap(figuraExportando(animacao_.quadro())); }

void TfrmExportando_PEMU::keyPressEvent(QKeyEvent* evento) {
    // Alt+F4 and Ctrl+F4 never close it: the export closes it when done.
    if (evento->key() == Qt::Key_F4) return;
    QWidget::keyPressEvent(evento);
}

void TfrmExportando_PEMU::closeEvent(QCloseEvent* evento) {
    if (!fechando_) evento->ignore();
}
