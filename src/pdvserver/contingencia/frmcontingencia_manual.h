#pragma once
// The activation panel of the manual contingency as a modal form over PainelContingenciaManual:
// it copies what is typed into the rules and shows where they send the focus.
#include "common/dialogs/formulario_modal.h"

class PainelContingenciaManual;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmContingenciaManual final : public FormularioModal {
public:
    static constexpr const char* NomeForma = "TfrmContingenciaManual";

    explicit TfrmContingenciaManual(PainelContingenciaManual& painel);
    // Opens the panel when the rules let it open; the operator's modal run.
    static void Exiba(PainelContingenciaManual& painel);

protected:
    bool encerrado() const override;
    void escape() override;

private:
    void copieCampos();
    void foque();
    void ative();

    PainelContingenciaManual& painel_;
    QLineEdit *justificativa_ = nullptr, *codigo_ = nullptr, *senha_ = nullptr;
    QLabel* nome_ = nullptr;
    QPushButton *ativar_ = nullptr, *cancelar_ = nullptr;
};
