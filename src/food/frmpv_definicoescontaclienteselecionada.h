#pragma once
// The settings of the selected account: a view of DefinicoesConta.
#include "common/dialogs/formulario_modal.h"

class DefinicoesConta;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTabWidget;

class TfrmPV_DefinicoesContaClienteSelecionada final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmPV_DefinicoesContaClienteSelecionada";
    explicit TfrmPV_DefinicoesContaClienteSelecionada(DefinicoesConta& logica);
    DefinicoesConta& logica() { return logica_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    // On a touch-screen till the on-screen keyboard docks under the fields.
    void showEvent(QShowEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    void salve();

    DefinicoesConta& logica_;
    QLabel* pessoas_ = nullptr;
    QLineEdit* LocalDeEntrega_ = nullptr;
    QPushButton* btnGo_ = nullptr;
};
