#pragma once
// The window "Informações do cheque" over ChequeInfo: a maroon tool window whose button is
// usable five seconds after it shows; Enter and ESC act as the button, F4 goes nowhere.
#include <QDialog>

#include <memory>

class ChequeInfo;

class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;

class TfrmVendas_Relacionamento_Cheques_ChequeInfo final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Relacionamento_Cheques_ChequeInfo";

    explicit TfrmVendas_Relacionamento_Cheques_ChequeInfo(const ChequeInfo& info, QWidget* parent = nullptr);
    ~TfrmVendas_Relacionamento_Cheques_ChequeInfo() override;

    ChequeInfo& logica() { return *logica_; }
    QPushButton* botao() const { return btnExit_; }
    // The one-second timer's tick; the button's click.
    void Timer1Timer();
    void btnExitClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<ChequeInfo> logica_;
    QPushButton* btnExit_ = nullptr;
    QTimer* timer_ = nullptr;
};
