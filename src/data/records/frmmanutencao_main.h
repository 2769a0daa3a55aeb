#pragma once
// The maintenance window "Manutenção PEMU": the options in a list, the explanation of the one
// selected, the technician's name and "F4 - Processar". ListarOpcoes shows it modally through
// operador() (form name "TfrmManutencao_Main"); the rules are Manutencao's.
#include "common/dialogs/formulario_modal.h"
#include "data/records/manutencao.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmManutencao_Main final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmManutencao_Main";
    // The user shown and logged is frmMain().UsuarioIdentificado as the window opens; the
    // repairs are the caller's.
    static int ListarOpcoes(ReparosManutencao reparos);

    Manutencao& logica() { return logica_; }
    QComboBox* opcao() const { return opcao_; }
    QLineEdit* nome() const { return nome_; }
    QLabel* atencao() const { return atencao_; }
    QLabel* hint() const { return hint_; }
    QPushButton* btnOk() const { return btnOk_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override { return logica_.fechado(); }
    void escape() override { btnExitClick(); }

private:
    TfrmManutencao_Main();
    void btnOkClick();
    void btnExitClick();

    Manutencao logica_;
    QLabel *titulo_ = nullptr, *atencao_ = nullptr, *hint_ = nullptr;
    QComboBox* opcao_ = nullptr;
    QLineEdit* nome_ = nullptr;
    QPushButton *btnOk_ = nullptr, *btnExit_ = nullptr;
    bool sincronizando_ = false;
};
