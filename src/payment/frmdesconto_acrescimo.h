#pragma once
// The discount or increase dialog of the sale's subtotal: a view of DescontoAcrescimoVenda.
#include "common/dialogs/formulario_modal.h"

class DescontoAcrescimoVenda;
class QComboBox;
class QLineEdit;

class TfrmVendas_DescAcresc final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmVendas_DescAcresc";
    explicit TfrmVendas_DescAcresc(DescontoAcrescimoVenda& logica);
    DescontoAcrescimoVenda& logica() { return logica_; }
    void sincronize();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    DescontoAcrescimoVenda& logica_;
    QComboBox* tipo_ = nullptr;
    QLineEdit *valor_ = nullptr, *total_ = nullptr;
    bool sincronizando_ = false;
};
