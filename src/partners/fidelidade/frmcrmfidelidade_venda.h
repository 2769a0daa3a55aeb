#pragma once
// The CRM loyalty dialog of the sale's end: a view of TelaCRMFidelidade.
#include "common/dialogs/formulario_modal.h"

class TelaCRMFidelidade;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCRMFidelidade_Venda final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmCRMFidelidade_Venda";
    explicit TfrmCRMFidelidade_Venda(TelaCRMFidelidade& logica);
    TelaCRMFidelidade& logica() { return logica_; }
    void sincronize();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    void leia();
    TelaCRMFidelidade& logica_;
    QLineEdit *codigo_, *nomeVendedor_, *senha_, *cpf_, *cartao_, *email_, *nomeCliente_;
    QLabel *pontos_, *nsu_, *saldo_, *espera_;
    QPushButton *consultar_, *retornar_;
    bool sincronizando_ = false;
};
