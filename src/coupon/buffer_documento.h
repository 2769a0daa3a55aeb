#pragma once
// The open document in memory as the coupon routines use it: one header slot and the item
// slots, the used ones first (the first free slot ends the list). The sales screen keeps the
// document; it may use DocumentoEmMemoria as it is or give its own class with these operations.
#include "data/records/layouts_cupom.h"

#include <QVector>

#include <cstdint>

// The item kind of a kit's own row: beside its components it records the kit and counts
// nowhere (totals, discounts, printer, grand total).
inline constexpr uint16_t TipoItemKit = 4;
inline bool LinhaDeKit(const RegCupomProduto& r) { return r.leia<"TIPOITEM">() == TipoItemKit; }

class BufferDocumento {
public:
    virtual ~BufferDocumento() = default;

    // The header slot; free when its INDEXFIELD or NUMERO_COO is -1.
    virtual RegCupom cabecalho() const = 0;
    // The header takes the record, with INDEXFIELD 0.
    virtual void BUFFER_GraveCupom(const RegCupom& r) = 0;
    virtual void BUFFER_LimpeCabecalho() = 0;
    // The item slots in order, up to the first free one: the items the sale counts.
    virtual QVector<RegCupomProduto> itens() const = 0;
    // What the store writes: the items and, after the last item of each kit, the kit's own row
    // (kept to record the kit, counted nowhere).
    virtual QVector<RegCupomProduto> itensGravacao() const { return itens(); }
    // Adds the item, or replaces the one with the same item number, kind and product; true when
    // such an item was there.
    virtual bool BUFFER_AddProduto(const RegCupomProduto& r) = 0;
    // Frees the first slot with that item number; false when none has it.
    virtual bool BUFFER_RemovaItem(uint16_t numeroItem) = 0;
    virtual void BUFFER_LimpeProdutos() = 0;

    // The sale's lists the opening and the removal of the document empty: the additional data
    // of the payment lines, and the payment-form discount data of the sales screen.
    virtual void limpeDadosAdicionaisPagamento() {}
    virtual void limpeDescontosFormasPagamento();

    bool cabecalhoLivre() const;
    // The header slot holds an open document.
    bool BUFFER_CupomFiscalAberto() const { return !cabecalhoLivre(); }
};

class DocumentoEmMemoria : public BufferDocumento {
public:
    explicit DocumentoEmMemoria(int capacidade = 300);

    RegCupom cabecalho() const override { return cabecalho_; }
    void BUFFER_GraveCupom(const RegCupom& r) override;
    void BUFFER_LimpeCabecalho() override;
    QVector<RegCupomProduto> itens() const override { return itens_; }
    bool BUFFER_AddProduto(const RegCupomProduto& r) override;
    bool BUFFER_RemovaItem(uint16_t numeroItem) override;
    void BUFFER_LimpeProdutos() override { itens_.clear(); }
    int capacidade() const { return capacidade_; }

private:
    RegCupom cabecalho_;
    QVector<RegCupomProduto> itens_;
    int capacidade_;
};
