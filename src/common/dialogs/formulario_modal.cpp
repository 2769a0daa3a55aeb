#include "common/dialogs/formulario_modal.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

QFont FonteArial(int pixels, bool negrito) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

bool FormularioModal::FecharPeloSistema(const QKeyEvent* evento) {
    return evento->key() == Qt::Key_F4 && (evento->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
}

void FormularioModal::arrastePor(QWidget* alca) {
    alcas_.append(alca);
    alca->installEventFilter(this);
}

QLabel* FormularioModal::barraTitulo(const QString& texto) {
    auto* titulo = new QLabel(texto, this);
    titulo->setStyleSheet(QStringLiteral("background:#11211A; color:white; font-weight:bold; padding:6px;"));
    arrastePor(titulo);
    return titulo;
}

void FormularioModal::closeEvent(QCloseEvent* evento) {
    if (encerrado()) evento->accept();
    else evento->ignore();
}

void FormularioModal::reject() {
    if (encerrado()) QDialog::reject();
    else escape();
}

bool FormularioModal::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto->isWidgetType() && alcas_.contains(static_cast<QWidget*>(objeto))) {
        auto* m = static_cast<QMouseEvent*>(evento);
        if (evento->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
            arrasto_ = m->globalPosition().toPoint() - frameGeometry().topLeft();
            return true;
        }
        if (evento->type() == QEvent::MouseMove && (m->buttons() & Qt::LeftButton)) {
            move(m->globalPosition().toPoint() - arrasto_);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
