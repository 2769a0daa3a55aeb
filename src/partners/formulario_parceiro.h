#pragma once
// The partner identification windows' keys: F4 and Esc pressed in a field go to the window's
// tecla(), Enter moves to the next field, and Esc from the system ends through tecla() too.
#include "common/dialogs/formulario_modal.h"

class FormularioParceiro : public FormularioModal {
protected:
    using FormularioModal::FormularioModal;
    virtual void tecla(int key, Qt::KeyboardModifiers modificadores) = 0;

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void escape() override;
};
