#pragma once
// The open document in the sales screen's memory: one coupon header and 300 item slots, slot 1
// first. A slot whose first field holds -1 is free; used slots are contiguous from slot 1 and
// every walk stops at the first free one. The coupon routines see it as a BufferDocumento.
#include "coupon/buffer_documento.h"

#include <array>
#include <cstdint>

class DocumentoVenda final : public BufferDocumento {
public:
    static constexpr int MaxItensCupom = 300;

    DocumentoVenda();

    // --- BufferDocumento ---
    RegCupom cabecalho() const override { return cabecalho_; }
    void BUFFER_GraveCupom(const RegCupom& r) override;
    void BUFFER_LimpeCabecalho() override;
    QVector<RegCupomProduto> itens() const override;
    // Replaces the used slot of the same item number, kind, product and quantity (a second write
    // of an item after its total was adjusted), else takes the first free slot; nothing when
    // every slot is used. True when the item was there.
    // A kit's own row beside its components (outside KitsComoItens) goes to the kit rows, not
    // to a slot.
    bool BUFFER_AddProduto(const RegCupomProduto& r) override;
    QVector<RegCupomProduto> itensGravacao() const override;
    // The kits' own rows standing beside their components, in the order they were written.
    const QVector<RegCupomProduto>& linhasKit() const { return linhasKit_; }
    // The kit row of the kit (its id) whose last component is that item is cancelled too.
    void BUFFER_CanceleLinhaKit(uint16_t numeroItem, int32_t idKit);
    // In the customer-account mode a kit stays one row, an item like any other.
    void definaKitsComoItens(bool sim) { kitsComoItens_ = sim; }
    // Removes the item and moves the following ones a slot down, renumbering them.
    bool BUFFER_RemovaItem(uint16_t numeroItem) override;
    void BUFFER_LimpeProdutos() override;

    void BUFFER_LimpeCupom();
    void BUFFER_CanceleItem(uint16_t numeroItem);
    void BUFFER_GraveStatusProducao(uint16_t numeroItem, int32_t status);
    // Items without a seller take the code (from -1 on).
    void BUFFER_DefinaVendedorItens(int32_t codigo);
    bool BUFFER_ExisteItemSemVendedor() const;
    // Items of that kind and barcode take the rate (from -1,0000 on).
    void BUFFER_AltereAliquota(uint16_t tipo, Valor aliquota, Valor codigoBarras);
    // A used, not cancelled slot holds that kind and product.
    bool BUFFER_ProdutoJaRegistrado(uint16_t tipo, int32_t produto) const;
    // A used slot holds that item number and kind (cancelled or not).
    bool BUFFER_ItemRegistrado(uint16_t numeroItem, uint16_t tipo) const;
    // The seller of the first used, not cancelled item that has one; 0 when none.
    int32_t ReturnCodVendedorPrimeiroItem() const;

    // Slot n (1 to 300), for the walks and the tests.
    const RegCupomProduto& slot(int n) const { return slots_[size_t(n - 1)]; }
    static bool livre(const RegCupomProduto& r) { return r.leia<"INDEXFIELD_CUPOM_MAIN">() == -1; }

private:
    RegCupomProduto& slotEditavel(int n) { return slots_[size_t(n - 1)]; }
    RegCupom cabecalho_;
    std::array<RegCupomProduto, MaxItensCupom> slots_;
    QVector<RegCupomProduto> linhasKit_;
    bool kitsComoItens_ = false;
};
