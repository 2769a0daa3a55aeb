#pragma once
// What the payment screen asks of the card roads (the dedicated TEF library and the dial-up TEF
// managers, area payment/tef): a card transaction of an amount for a document, and, once the
// closing knows the fate of the sale, its confirmation with the receipts or its undoing. The
// roads install their implementation at start; without one, a line that needs a card
// transaction at the till cannot be confirmed.
#include "common/valor.h"

#include <QString>

#include <any>
#include <cstdint>

enum class ViaCartao { Nenhuma, Dedicada, Discada };

struct PedidoCartao {
    int32_t documento = 0;       // the coupon number; 0 in electronic-document modes
    int32_t formaPagamento = 0;  // record index in FORMASPG.DAT
    Valor valor;
    int linha = 1;               // payment line, 1 to 4
};

struct TransacaoCartao {
    ViaCartao via = ViaCartao::Nenhuma;
    bool aprovado = false;
    int linha = 1;
    int32_t formaPagamento = 0;
    Valor valor;
    int32_t documento = 0;     // the document the road made it for
    QString nsu;
    QString dadosCartao;       // the card data text (brand, network, kind) the form is matched on
    // What the coupon's payment row keeps of the card: transaction number, authorisation, card
    // BIN and kind, each wrapped in 0xFE; empty when the road gives none.
    QString dadosPagamento;
    QString arquivoControle;   // the dedicated road's control file, rewritten when the form changes
    std::any detalhe;          // what the road needs to undo it
};

class CaminhoCartao {
public:
    virtual ~CaminhoCartao() = default;
    // The road a payment form takes now: Nenhuma for P.O.S. forms, forms that are no card, a road
    // that is off, or a dial-up manager that is switched off (the line is then recorded as typed).
    virtual ViaCartao via(int32_t formaPagamento) = 0;
    // The dial-up TEF is on (the dedicated one is frmMain().TEFDedicadaAtiva).
    virtual bool discadaAtiva() = 0;
    // A confirmation starts: what an earlier sale left for the receipts (CUPOM.NFO) is dropped.
    virtual void inicieConfirmacao() = 0;
    // Runs the transaction; the road shows its own messages when it is not approved.
    virtual TransacaoCartao realize(const PedidoCartao& pedido) = 0;
    // After the coupon of the document was stored: receipts printed, transactions confirmed.
    virtual bool finalize(int32_t documento) = 0;
    // The sale did not happen: the approved transaction is undone, never confirmed.
    virtual void desfaca(const TransacaoCartao& transacao) = 0;
    // What a stop or a failed closing left pending on both roads is resolved.
    virtual void recuperePendentes() = 0;
    // The screen moved an approved line to the form the card turned out to be: the road's own
    // record of the line follows, so the receipt prints under the form the coupon records.
    virtual void troqueForma(const TransacaoCartao& transacao, int32_t formaPagamento) {
        (void)transacao;
        (void)formaPagamento;
    }
};

// The road installed, or nullptr.
CaminhoCartao* caminhoCartao();
// The caller keeps ownership; nullptr removes it.
void instaleCaminhoCartao(CaminhoCartao* caminho);
