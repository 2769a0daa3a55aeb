#pragma once
// The tip kept from the change: a view of Repique.
#include "common/dialogs/formulario_modal.h"

class QLabel;
class QLineEdit;
class QPushButton;
class Repique;

class TfrmFOOD_Repique final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmFOOD_Repique";
    explicit TfrmFOOD_Repique(Repique& logica);
    Repique& logica() { return logica_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    // On a touch-screen till the on-screen keyboard docks under the fields.
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    void registre();

    Repique& logica_;
    QLabel *cf_ = nullptr, *venda_ = nullptr, *recebido_ = nullptr, *troco_ = nullptr;
    QLineEdit* valor_ = nullptr;
    QPushButton *btnRegistrar_ = nullptr, *btnCancelar_ = nullptr;
};
