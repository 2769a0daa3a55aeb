#include "partners/formulario_parceiro.h"

#include <QKeyEvent>

bool FormularioParceiro::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_Escape) {
            tecla(k->key(), k->modifiers());
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void FormularioParceiro::keyPressEvent(QKeyEvent* evento) { tecla(evento->key(), evento->modifiers()); }

void FormularioParceiro::escape() { tecla(Qt::Key_Escape, Qt::NoModifier); }
