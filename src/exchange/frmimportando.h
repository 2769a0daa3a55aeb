#pragma once
// The window of the initial load ("Importação"), a thin view over ImplantacaoInicial.
#include "exchange/implantacao_inicial.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

class TfrmImportando final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmImportando";
    explicit TfrmImportando(QWidget* pai = nullptr);
    // Shows the window modally through the operator.
    static void ExibaImportacao();
    // The lines of a run in the read-only memo window "Resumo do Processo".
    static void ExibaResumo(const QStringList& linhas);
    ImplantacaoInicial& logica() { return logica_; }
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

private:
    void sincronize();
    ImplantacaoInicial logica_;
    QLineEdit* Path_ = nullptr;
    QPushButton *btnSelectDir_ = nullptr, *btnOk_ = nullptr, *btnCancel_ = nullptr;
    QWidget* Panel_ = nullptr;
    QLabel *Titulo_ = nullptr, *Current_ = nullptr;
    QProgressBar *Barra_ = nullptr, *BarraTotal_ = nullptr;
};

// "Implantação inicial": a station that already holds data asks an employee's login, then the
// operator confirms the loss of everything processed; the data update's network lock is held
// while the window is open.
void AbraImplantacaoInicial();
