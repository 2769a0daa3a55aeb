#pragma once
// The quotes (orçamentos) the Habilis system writes into HABILIS_ORCAMENTO and
// HABILIS_ORCAMENTO_PRODUTO of the server database, rung up at the till in one step.
//
// A quote is held for one till by the conditional update of BLOQUEADO_PDV: the update alone
// decides which of two tills confirming at once gets it. Every item is checked before the first
// is entered, and an item the sale refuses takes the ones already entered out again, so a quote
// goes into the sale whole or not at all. Every value is bound to its statement.
#include "partners/orcamentos/venda_itens_externos.h"

#include <QList>
#include <QString>

#include <cstdint>

struct OrcamentoAberto {
    int64_t grid = 0;
    int32_t data = 0, hora = 0;
    Valor total;  // every item row, cancelled ones too
    QString cartao;
};

struct ItemOrcamento {
    int64_t grid = 0, produto = 0;
    Valor quantidade, valor, desconto, preco;
    int32_t hora = 0, bico = 0, abastecimento = 0;
};

// The open quotes, one per GRID, in the order the rows come; false (after the message) when the
// query fails.
bool LeiaOrcamentosEmAberto(QList<OrcamentoAberto>& orcamentos);
// The items of the quote still valid in the Habilis system (CANCELAR 'F').
bool LeiaItensOrcamento(int64_t orcamento, QList<ItemOrcamento>& itens);
// The first quote whose card is the typed text or its upper-case form; -1 when none.
int SelecioneOrcamentoPorCartao(const QList<OrcamentoAberto>& orcamentos, const QString& cartao);

// The till that holds the quote, 0 when free (or no server database); with avisar, a held quote
// is told to the operator (this till's own hold too).
int32_t PDVBloqueandoOrcamento(int64_t orcamento, bool avisar);
// Takes the quote for this till; false, after the message, when another till has it.
bool BloqueieOrcamento(int64_t orcamento);
// This till's hold of one quote, or of every quote not yet closed.
bool DesbloqueieOrcamento(int64_t orcamento);
void LibereBloqueiosDoPDV();
// The quotes of a cancelled coupon open again; true with the card of the first when there was one.
bool LibereOrcamentosDoCupom(int32_t cupom, QString& cartao);
// The card of the open quote that holds the fueling; empty when none.
QString CartaoDoAbastecimentoOrcado(int32_t abastecimento);

// The operator confirmed the quote: held for this till, checked whole, its products entered, then
// its fuelings, then its customer when the sale has none. False when nothing of it went in.
bool VendaOrcamento(VendaItensExternos& venda, int64_t orcamento);
