#include "common/edit_alinhado.h"

#include <QPalette>

EditAlinhado::EditAlinhado(QWidget* pai) : QLineEdit(pai) { pinteFundo(); }

void EditAlinhado::definaCores(const QColor& focado, const QColor& semFoco) {
    corFocado_ = focado;
    corSemFoco_ = semFoco;
    pinteFundo();
}

void EditAlinhado::focusInEvent(QFocusEvent* evento) {
    QLineEdit::focusInEvent(evento);
    pinteFundo();
}

void EditAlinhado::focusOutEvent(QFocusEvent* evento) {
    QLineEdit::focusOutEvent(evento);
    pinteFundo();
}

void EditAlinhado::pinteFundo() {
    QPalette p = palette();
    p.setColor(QPalette::Base, hasFocus() ? corFocado_ : corSemFoco_);
    setPalette(p);
}
