#pragma once
// The confirmation of the Z: the operator types the digit shown, any other key returns. The rule
// is ConfirmacaoReducaoZ's; this view shows it and forwards the keys.
#include "fiscal/comandos/reducaoz_guardada.h"

#include <QDialog>

class TfrmReducaoZ_Confirmacao final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReducaoZ_Confirmacao(const QString& horaCriacao, QWidget* pai = nullptr);
    const ConfirmacaoReducaoZ& logica() const { return logica_; }
    // A key as the form receives it: closes with 1 (confirmed) or -1; F4 is swallowed.
    void FormKeyDown(int codigoTecla, const QString& texto);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    ConfirmacaoReducaoZ logica_;
};
