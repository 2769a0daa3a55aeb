#pragma once
// The Lumbrex card dialog: a view of TelaFidelidadeLumbrex.
#include "common/dialogs/formulario_modal.h"

class TelaFidelidadeLumbrex;
class QLabel;
class QLineEdit;

class TfrmFidelidade_Lumbrex final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmFidelidade_Lumbrex";
    explicit TfrmFidelidade_Lumbrex(TelaFidelidadeLumbrex& logica);
    TelaFidelidadeLumbrex& logica() { return logica_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    void tecla(int key, Qt::KeyboardModifiers modificadores);
    TelaFidelidadeLumbrex& logica_;
    QLineEdit* cartao_;
};
