#pragma once
// The wallet payment dialog "Carteira digital": the view of PagamentoCarteira. Its 500 ms timer
// drives the logic; it shows the waiting page or the QR code and closes with the logic's result.
#include "common/dialogs/formulario_modal.h"
#include "payment/carteira/pagamento_carteira.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;

class TfrmVendas_Pgto_CarteiraDigital final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Pgto_CarteiraDigital";

    explicit TfrmVendas_Pgto_CarteiraDigital(PagamentoCarteira& logica);
    PagamentoCarteira& logica() { return logica_; }
    void sincronize();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override { return logica_.fechada(); }
    void escape() override;

private:
    PagamentoCarteira& logica_;
    QStackedWidget* paginas_ = nullptr;
    QLabel *status_ = nullptr, *qrCode_ = nullptr, *carrinho_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QTimer* timer_ = nullptr;
};
