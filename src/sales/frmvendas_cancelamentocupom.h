#pragma once
// The coupon cancellation dialog: a view of CancelamentoCupom.
#include "common/dialogs/formulario_modal.h"

class CancelamentoCupom;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TfrmVendas_CancelamentoCupom final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmVendas_CancelamentoCupom";
    explicit TfrmVendas_CancelamentoCupom(CancelamentoCupom& logica);
    CancelamentoCupom& logica() { return logica_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    bool teclaConfirma(const QKeyEvent* evento);

    CancelamentoCupom& logica_;
    QLineEdit *edtCodVendedor_ = nullptr, *edtNomeFuncionario_ = nullptr, *edtSenha_ = nullptr, *edtOBS_ = nullptr,
              *edtNomeCliente_ = nullptr, *edtCpfCnpj_ = nullptr, *senhaEspecial_ = nullptr;
    QComboBox* cbxMotivo_ = nullptr;
    QLabel* lblCpfCnpj_ = nullptr;
    QWidget *pnConfirmaSenha_ = nullptr, *campos_ = nullptr;
    QPushButton *btnOk_ = nullptr, *btnSair_ = nullptr;
    bool sincronizando_ = false;
};
