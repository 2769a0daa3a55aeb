#pragma once
// The refund of a wallet payment already made ("Estorno de pedido carteira digital"): the operator
// types the cart, looks its order up (F8) and refunds its transaction at the bank (F4). The rules
// without a screen; frmcarteiradigital_estorno.h shows them.
#include "partners/wallet/pedido_itau.h"

#include <QString>

#include <memory>

class EstornoCarteiraDigital {
public:
    void FormShow();
    // The cart field: digits only; a change drops the order loaded.
    void digiteCarrinho(const QString& texto);
    void Consulta();  // F8
    void Estorne();   // F4
    void Esc();

    QString carrinho() const { return carrinho_; }
    QString status() const { return pedido_ ? pedido_->status : QString(); }
    QString transacao() const { return pedido_ ? pedido_->transacaoId : QString(); }
    QString valorDesconto() const;
    QString valorPremio() const;
    QString valor() const;
    QString dataHora() const;
    bool pedidoCarregado() const { return pedido_ != nullptr; }
    bool fechado() const { return fechado_; }
    // The refunded order's cart, -1 when the screen was left without a refund.
    int32_t resultado() const { return resultado_; }

private:
    QString carrinho_;
    std::unique_ptr<TItauPedido> pedido_;
    bool fechado_ = false;
    int32_t resultado_ = -1;
};

// Shows the refund screen; the refunded cart or -1.
int32_t EstorneTransacaoCarteira();
