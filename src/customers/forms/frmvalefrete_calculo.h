#pragma once
// "Cálculo do frete": the fifteen fields of a freight letter over CalculoFrete, F4 to register,
// ESC to cancel. Shown modally through operador() (form name "TfrmValeFrete_Calculo").
#include "common/dialogs/formulario_modal.h"
#include "common/valor.h"
#include "customers/valefrete/calculo_frete.h"

#include <array>

class QLineEdit;

class TfrmValeFrete_Calculo final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmValeFrete_Calculo";

    TfrmValeFrete_Calculo();
    CalculoFrete& logica() { return logica_; }
    QLineEdit* campo(CalculoFrete::Campo c) const { return campos_[c]; }
    // F4: the calculation stored and the form closed with its code.
    void registre();
    int32_t codigo() const { return codigo_; }

protected:
    bool encerrado() const override { return codigo_ != 0; }
    void escape() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostre();
    CalculoFrete logica_;
    std::array<QLineEdit*, CalculoFrete::QuantidadeCampos> campos_{};
    int32_t codigo_ = 0;  // -1 cancelled
};

// The form for one calculation: the net value, and the stored calculation's code in codigo;
// both 0 when the operator cancels.
Valor ExibaCalculo(int32_t& codigo);
