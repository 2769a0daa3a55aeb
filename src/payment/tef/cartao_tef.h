#pragma once
// Card transactions of a sale, as the payment screen runs them: one entry for both roads.
//
//   1. RealizeTransacaoCartao(pedido) for the card line (the road comes from the payment form);
//   2. the coupon is closed and stored;
//   3. FinalizeTransacoesCartao(resultado.documento): the receipts are printed (linked to the
//      coupon) and the transactions confirmed; or, when the sale fails after an approval,
//      DesfacaTransacoesCartao(resultado): the transactions are undone, never confirmed.
// At start-up and before a sale RecupereTransacoesTEFPendentes() resolves what a stop left.
#include "common/valor.h"
#include "payment/tef/configuracao_tef.h"

#include <QString>
#include <QStringList>

#include <cstdint>

enum class ViaCartaoTEF { Nenhuma, Dedicada, Discada };

// The road of a payment form: a card form (kinds 4, 5, 6, 8) of communication 1 goes through the
// dedicated TEF when it is on; of communication 2, 3 or 4 through the dial-up TEF when it is on, on
// the fixed folders of that communication, provided the manager of its kind (4 Redecard, 5 VisaNet,
// 6 TecBan) is switched on. Nenhuma: no transaction at the till (P.O.S., TEF off, manager off, or a
// form that is no card).
ViaCartaoTEF ViaDaFormaPagamento(int32_t formaPagamento, GerenciadorTEF* gerenciador = nullptr);

struct PedidoCartaoTEF {
    int32_t documento = 0;       // the coupon number; 0 in electronic-document modes
    int32_t formaPagamento = 0;  // record index in FORMASPG.DAT
    Valor valor;
    int linha = 1;               // the payment line (1 to 4)
};

struct ResultadoCartaoTEF {
    ViaCartaoTEF via = ViaCartaoTEF::Nenhuma;
    bool aprovado = false;
    // Dedicated: RealizeVenda's result; dial-up: TEFDisc_Transacao's code (its message was shown).
    int codigo = 0;
    int32_t documento = 0;       // the document the transaction was made for (a sequence number
                                 // when the request gave none)
    QString nsu;
    QString dadosCartao;         // dedicated: the card data text; dial-up: the receipt lines
    QString dadosPagamento;      // dedicated: the card data the payment row keeps (DadosCartaoControle)
    QString arquivoControle;     // dedicated: the control file
    QStringList comprovante;     // dial-up: the receipt lines
    GerenciadorTEF gerenciador;  // dial-up: the manager's folders
};

// A confirmation starts: the dial-up card list an earlier sale left (CUPOM.NFO) is dropped.
void InicieTransacoesCartao();

// Runs the card transaction of one payment line. Nothing happens (via Nenhuma, not approved) for
// a form without a road; the caller records such a line as typed.
ResultadoCartaoTEF RealizeTransacaoCartao(const PedidoCartaoTEF& pedido);

// The payment screen moved an approved dial-up line to the form the card turned out to be: the
// sale's card list names that form, so its receipt is printed under the form the coupon records.
bool TroqueFormaCartaoDiscado(int linha, int32_t formaPagamento);

// After the coupon of that document was stored: prints the receipts of its card transactions and
// confirms them (a receipt the operator chose not to print cancels its transaction). The
// dial-up receipts are printed from CUPOM.NFO; nsus receives the NSU of each dial-up line (line
// number, NSU). True when every transaction was confirmed.
bool FinalizeTransacoesCartao(int32_t documento, QList<QPair<int, QString>>* nsus = nullptr);

// The sale failed after the approval: the transaction is undone at the acquirer or the manager.
void DesfacaTransacoesCartao(const ResultadoCartaoTEF& resultado);

// Resolves what an interrupted run left pending on both roads.
void RecupereTransacoesTEFPendentes();

// At the program's close: the handled dedicated-TEF files go to the log folder's archive.
void EncerreTEF();
