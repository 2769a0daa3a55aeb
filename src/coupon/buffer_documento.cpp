#include "coupon/buffer_documento.h"
#include "coupon/descontos_venda.h"

bool BufferDocumento::cabecalhoLivre() const {
    const RegCupom c = cabecalho();
    return c.leia<"INDEXFIELD">() == -1 || c.leia<"NUMERO_COO">() == -1;
}

DocumentoEmMemoria::DocumentoEmMemoria(int capacidade) : capacidade_(capacidade) {
    BUFFER_LimpeCabecalho();
}

void DocumentoEmMemoria::BUFFER_GraveCupom(const RegCupom& r) {
    cabecalho_ = r;
    cabecalho_.grave<"INDEXFIELD">(0);
}

void DocumentoEmMemoria::BUFFER_LimpeCabecalho() {
    cabecalho_.limpe();
    cabecalho_.grave<"INDEXFIELD">(-1);
    cabecalho_.grave<"NUMERO_COO">(-1);
}

bool DocumentoEmMemoria::BUFFER_AddProduto(const RegCupomProduto& r) {
    for (RegCupomProduto& item : itens_) {
        if (item.leia<"NUMERO_ITEM">() == r.leia<"NUMERO_ITEM">() &&
            item.leia<"TIPOITEM">() == r.leia<"TIPOITEM">() &&
            item.leia<"PRODUTO_COD">() == r.leia<"PRODUTO_COD">()) {
            item = r;
            return true;
        }
    }
    if (itens_.size() < capacidade_) itens_.append(r);
    return false;
}

bool DocumentoEmMemoria::BUFFER_RemovaItem(uint16_t numeroItem) {
    for (qsizetype i = 0; i < itens_.size(); ++i) {
        if (itens_[i].leia<"NUMERO_ITEM">() == numeroItem) {
            itens_.remove(i);
            return true;
        }
    }
    return false;
}

// The sales screen's payment-form discounts belong to the document they were applied to.
void BufferDocumento::limpeDescontosFormasPagamento() { descontoFormasPagamento().esqueca(); }
