#pragma once
// The window of the data update, a thin view over AtualizacaoDados.
#include "exchange/atualizacao_dados.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

class TfrmAtualizacao_Dados final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmAtualizacao_Dados";
    explicit TfrmAtualizacao_Dados(QWidget* pai = nullptr);
    // Shows the window modally through the operator.
    static void ExibaAtualizacao();
    AtualizacaoDados& logica() { return logica_; }
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

private:
    void sincronize();
    AtualizacaoDados logica_;
    QLineEdit* Path_ = nullptr;
    QPushButton *btnSelectDir_ = nullptr, *btnOk_ = nullptr, *btnCancel_ = nullptr;
    QWidget* Panel_ = nullptr;
    QLabel *Titulo_ = nullptr, *Current_ = nullptr;
    QProgressBar *Barra_ = nullptr, *BarraTotal_ = nullptr;
};
