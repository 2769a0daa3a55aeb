#pragma once
// The wallet payment dialog ("Carteira digital") without a screen: each tick of its 500 ms timer
// takes one step of the order (find the till, create the order and show its QR code, ask the
// service, finish or cancel), the timer being off while a tick runs. TfrmVendas_Pgto_CarteiraDigital
// shows it; tests call TimerTick as the timer would.
//
// Results: 1 paid (the order finished and noted), 2 cancelled at the service, 3 failed or left by
// the operator without the service reporting either. Before a new order is made, the order
// already noted for the same document and value is asked about; after a failure, an order that
// exists is asked about once more: paid, the payment stands; otherwise it is cancelled.
#include "payment/carteira/carteira_digital.h"

#include <QString>

#include <functional>

class PagamentoCarteira {
public:
    enum class Pagina { Aguarde, QRCode };
    // Writes the QR code picture of a text into a file; false when it could not.
    using SalvaQRCode = std::function<bool(const QString& texto, const QString& arquivo)>;

    PagamentoCarteira(PedidoCarteira pedido, QString enderecoIP, QString arquivoQRCode, SalvaQRCode salveQRCode);

    void FormShow();
    void TimerTick();
    // Esc or "ESC - Cancelar": acted on at the next tick.
    void btnCancelarClick();

    Pagina pagina() const { return pagina_; }
    QString status() const { return status_; }
    bool timerAtivo() const { return timer_; }
    bool btnCancelarHabilitado() const { return !cancelamentoSolicitado_; }
    bool fechada() const { return resultado_ != 0; }
    int resultado() const { return resultado_; }
    const PedidoCarteira& pedido() const { return pedido_; }
    // The order's cart beside its QR code: the number the refund screen asks for ("Carrinho").
    QString carrinho() const;
    QString arquivoQRCode() const { return arquivoQRCode_; }

private:
    bool passo(QString& erro);
    bool crieOuRetomePedido(const CaixaCarteira& caixa, QString& erro);
    bool trateStatus(QString& erro);
    bool finalize(QString& erro);
    void falhe(const QString& erro);
    void anote();

    PedidoCarteira pedido_;
    QString enderecoIP_, arquivoQRCode_;
    SalvaQRCode salveQRCode_;
    Pagina pagina_ = Pagina::Aguarde;
    QString status_;
    bool timer_ = false, criado_ = false, cancelamentoSolicitado_ = false;
    int resultado_ = 0;
};

// Shows the dialog for an order of the payment screen (form name "TfrmVendas_Pgto_CarteiraDigital")
// and answers its result.
int PagueComCarteiraDigital(const PedidoCarteira& pedido);

class BufferDocumento;
// The order of a sale's wallet line: the coupon, the line's value, the sale's discount and its
// live items.
PedidoCarteira PedidoCarteiraDaVenda(int32_t documento, Valor valor, Valor desconto, const BufferDocumento* buffer);
