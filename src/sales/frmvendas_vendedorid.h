#pragma once
// The seller identification dialog: a view of IdentificacaoVendedor with its keypad.
#include "common/dialogs/formulario_modal.h"

class IdentificacaoVendedor;
class QLabel;
class QLineEdit;
class QWidget;

class TfrmVendas_VendedorID final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmVendas_VendedorID";
    explicit TfrmVendas_VendedorID(IdentificacaoVendedor& logica);
    IdentificacaoVendedor& logica() { return logica_; }
    void sincronize();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    void tecla(const QString& t);
    IdentificacaoVendedor& logica_;
    QLineEdit *codigo_ = nullptr, *senha_ = nullptr;
    QLabel* nome_ = nullptr;
    QWidget* pnSenha_ = nullptr;
    bool sincronizando_ = false;
};
