#pragma once
// The item discount dialog: a view of DescontoItem.
#include "common/dialogs/formulario_modal.h"

class DescontoItem;
class QLabel;
class QLineEdit;

class TfrmVendas_DescontoItem final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmVendas_DescontoItem";
    TfrmVendas_DescontoItem(DescontoItem& logica);
    DescontoItem& logica() { return logica_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    DescontoItem& logica_;
    QLineEdit *codVendedor_ = nullptr, *senha_ = nullptr, *precoFinal_ = nullptr, *total_ = nullptr,
              *descAcres_ = nullptr, *descMax_ = nullptr;
    QLabel *vendedorNome_ = nullptr, *lDesconto_ = nullptr;
    bool sincronizando_ = false;
};
