#pragma once
// The payment-form picker of the Zumpy sale: one row per payment form the coupon covers, with the
// coupon's price per litre, the total and the discount; a view of SelecaoFormaZumpy.
#include "common/dialogs/formulario_modal.h"

#include <functional>

class SelecaoFormaZumpy;
class QTableWidget;

class TfrmZumpy_SelecaoFormaPG final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmZumpy_SelecaoFormaPG";
    // aoMover: the selection moved (the sale form shows the row's discount).
    TfrmZumpy_SelecaoFormaPG(SelecaoFormaZumpy& logica, std::function<void()> aoMover);
    SelecaoFormaZumpy& logica() { return logica_; }

protected:
    bool encerrado() const override;
    void escape() override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void sincronize();
    SelecaoFormaZumpy& logica_;
    std::function<void()> aoMover_;
    QTableWidget* Lista;
};
