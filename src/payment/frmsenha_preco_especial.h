#pragma once
// The special-price table password dialog: a view of SenhaPrecoEspecial.
#include "common/dialogs/formulario_modal.h"

class SenhaPrecoEspecial;
class QLineEdit;

class TfrmAskSenha_PrecoEspecial final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmAskSenha_PrecoEspecial";
    explicit TfrmAskSenha_PrecoEspecial(SenhaPrecoEspecial& logica);
    SenhaPrecoEspecial& logica() { return logica_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    SenhaPrecoEspecial& logica_;
    QLineEdit* senha_ = nullptr;
};
