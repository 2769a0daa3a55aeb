#pragma once
// The customer account of the account mode: the sale on the screen kept as a pre-sale document
// (TIPO "0" of DOCAUX_MAIN, its items in DOCAUX_ITENS) instead of a fiscal document. Each save
// replaces the account's items as a whole in one transaction, keeping the kitchen and
// cancellation print times of the items that keep their number; an account left without items
// goes with its items. The time-out tables keep a copy of every header and item written, each
// committed on its own.
#include "common/valor.h"
#include "data/records/layouts_cupom.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

// The highest item number of the tab that this till entered into its sale when it loaded it
// (account mode). The save rewrites those items and keeps the ones others added since (handhelds,
// order pads), after the sale's own. -1 when this till did not load the tab: the save then
// replaces every item.
void GuardeUltimoItemCarregadoFicha(int64_t chave, int32_t numero);
int32_t UltimoItemCarregadoFicha(int64_t chave);

// An item of the open document with what only the sales screen's grid holds of it.
struct ItemContaPreVenda {
    RegCupomProduto item;
    QString caracteristica;   // the production characteristics text
    Valor impressaoCozinha;   // the kitchen print time the grid shows
    int64_t origem = 0;       // the account the item was transferred from
};

struct ContaPreVenda {
    int64_t chave = 0;  // 0 or less: a new account
    QString identificacao;
    int32_t vendedor = 0;  // the seller chosen on the screen, 0 none
    int32_t caixa = 0;
    Valor subTotal;
    QVector<ItemContaPreVenda> itens;  // the open document's items, in order
    QStringList produtosListados;      // barcodes of the screen's special-product list
};

// The account saved (created, or the items this till loaded replaced); its key, 0 when nothing
// was saved. Only while the account is open and free or held by this till: one another till took
// meanwhile is not written into (its operator is told). An account left without any item is
// deleted (its key answered). produtoListado tells whether an item's
// barcode is on the special list. The account's lock file is deleted in every case.
int64_t PREVENDA_SaveToDisk(const ContaPreVenda& conta, bool* produtoListado = nullptr);

// The account deleted with its items when the sale holds none, the key is above 0 and nobody
// added to it since this till loaded it; the key when it was deleted, else 0.
int64_t PREVENDA_DeleteSeVazia(int64_t chave, bool semItens);

// The copies in DOCAUX_ITENS_TIMEOUT (STATUS_ITEM always 9) and DOCAUX_MAIN_TIMEOUT, each in its
// own transaction; a failure is only logged.
void PREVENDA_GraveItemTimeOut(int64_t chave, const ItemContaPreVenda& item, int32_t pedido);
void PREVENDA_GraveContaTimeOut(const QString& identificacao, int32_t vendedor, int64_t chave, Valor criacao,
                                int32_t caixa, Valor total);
