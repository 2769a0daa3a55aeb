#include "common/formularios.h"

#include "common/edit_alinhado.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// The edit boxes that are fields of the form, not parts of a combo or spin box.
QList<QLineEdit*> editsDoForm(QWidget* form) {
    QList<QLineEdit*> edits;
    if (!form) return edits;
    for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
        QWidget* dono = edit->parentWidget();
        if (qobject_cast<QComboBox*>(dono) || qobject_cast<QAbstractSpinBox*>(dono)) continue;
        edits.append(edit);
    }
    return edits;
}

void definaFundo(QWidget* campo, const QColor& cor) {
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, cor);
    if (qobject_cast<QComboBox*>(campo)) p.setColor(QPalette::Button, cor);
    campo->setPalette(p);
}

}  // namespace

void LimpeEdits(QWidget* form) {
    for (QLineEdit* edit : editsDoForm(form))
        if (edit->inputMask().isEmpty()) edit->clear();
}

void LimpeMaskEdits(QWidget* form) {
    for (QLineEdit* edit : editsDoForm(form))
        if (!edit->inputMask().isEmpty()) edit->clear();
}

void MarqueCheckBoxes(QWidget* form, bool marcado) {
    if (!form) return;
    for (QCheckBox* caixa : form->findChildren<QCheckBox*>()) caixa->setChecked(marcado);
}

void DefinaIndiceCombos(QWidget* form, int indice) {
    if (!form) return;
    for (QComboBox* combo : form->findChildren<QComboBox*>()) {
        combo->setCurrentIndex(indice);
        combo->hidePopup();
    }
}

void DefinaCorCampos(QWidget* form, const QColor& cor) {
    for (QLineEdit* edit : editsDoForm(form)) {
        if (auto* alinhado = qobject_cast<EditAlinhado*>(edit)) alinhado->definaCores(cor, cor);
        else definaFundo(edit, cor);
    }
    if (!form) return;
    for (QComboBox* combo : form->findChildren<QComboBox*>()) definaFundo(combo, cor);
}

QPoint PosicaoCentralizada(QSize tela, QSize form) {
    return {std::max(0, (tela.width() - form.width()) / 2),
            std::max(0, (tela.height() - form.height()) / 2)};
}

void CentralizeForm(QWidget* form) {
    if (!form) return;
    QScreen* tela = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!tela) return;
    form->move(PosicaoCentralizada(tela->geometry().size(), form->frameGeometry().size()));
}

bool DefinaFormSempreVisivel(QWidget* form, bool noTopo) {
    if (!form) return false;
    Qt::WindowFlags flags = form->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, noTopo);
    if (!form->isVisible() || !form->windowHandle()) {
        form->setWindowFlags(flags);
        return true;
    }
    // setWindowFlags would hide a shown window, and hiding a dialog ends its exec(): the widget
    // only records the flag and the native window takes it as it stands.
    if (flags != form->windowFlags()) {
        form->overrideWindowFlags(flags);
        form->windowHandle()->setFlags(flags);
    }
    if (noTopo) form->raise();
    return true;
}
