#pragma once
// The dialog "Formas de Pagamento" of the declared amounts: ten lines of payment form and
// amount, the grand total, "ESC - Cancelar" and "F4 - Prosseguir"; a view of
// DetalharValoresFormaPG.
#include "common/dialogs/formulario_modal.h"

#include <array>

class DetalharValoresFormaPG;
class QLabel;
class QLineEdit;

class TfrmFormasPgto_DetalharValor final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmFormasPgto_DetalharValor";

    explicit TfrmFormasPgto_DetalharValor(DetalharValoresFormaPG& logica);
    DetalharValoresFormaPG& logica() { return logica_; }
    QLineEdit* edtForma(int linha) const { return formas_[linha]; }
    QLineEdit* edtValor(int linha) const { return valores_[linha]; }
    // After each event: the logic's texts and focus shown, the dialog ended when it is done.
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    DetalharValoresFormaPG& logica_;
    std::array<QLineEdit*, 10> formas_{}, valores_{};
    QLabel* total_ = nullptr;
    bool sincronizando_ = false;
};
