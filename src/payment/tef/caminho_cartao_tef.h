#pragma once
// The card roads of this area (dedicated TEF and dial-up TEF) behind the payment screen's
// interface. Installed once at start; the object lives for the whole run.
#include "payment/caminho_cartao.h"

class CaminhoCartaoTEF : public CaminhoCartao {
public:
    ViaCartao via(int32_t formaPagamento) override;
    bool discadaAtiva() override;
    void inicieConfirmacao() override;
    TransacaoCartao realize(const PedidoCartao& pedido) override;
    bool finalize(int32_t documento) override;
    void desfaca(const TransacaoCartao& transacao) override;
    void recuperePendentes() override;
    void troqueForma(const TransacaoCartao& transacao, int32_t formaPagamento) override;
};

void InstaleCaminhoCartaoTEF();
