#pragma once
// The refund screen "   Estorno de pedido carteira digital": the view of EstornoCarteiraDigital.
#include "common/dialogs/formulario_modal.h"
#include "partners/wallet/estorno_carteira.h"

class QLineEdit;

class TfrmCarteiraDigital_Estorno final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmCarteiraDigital_Estorno";

    explicit TfrmCarteiraDigital_Estorno(EstornoCarteiraDigital& logica);
    void sincronize();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override { return logica_.fechado(); }
    void escape() override;

private:
    EstornoCarteiraDigital& logica_;
    QLineEdit *pn_AedtCarrinho_ = nullptr, *pn_AedtStatus_ = nullptr, *pn_AedtTransacao_ = nullptr,
              *pn_AedtValorDesconto_ = nullptr, *pn_AedtValorPremio_ = nullptr, *pn_AedtValor_ = nullptr,
              *pn_AedtDataHora_ = nullptr;
};
