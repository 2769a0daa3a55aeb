#include "sales/documento_venda.h"

namespace {

// The slot walks read these of up to 300 slots for each item written: in place, by the field's
// row of the layout, without the general routine's dispatch per field.
template <NomeCampo N>
RegCupomProduto::TipoDe<N> inteiroSlot(const RegCupomProduto& r) {
    constexpr const CampoRegistro& c = RegCupomProduto::campo<N>();
    static_assert(c.quantidade == 1 && (c.tipo() == TipoCampo::Int32 || c.tipo() == TipoCampo::UInt16));
    return bytesRegistro::leia<RegCupomProduto::TipoDe<N>>(r.dados() + c.deslocamento);
}

bool usado(const RegCupomProduto& r) { return inteiroSlot<"INDEXFIELD_CUPOM_MAIN">(r) != -1; }
bool cancelado(const RegCupomProduto& r) { return r.leia<"CANCELADO">(); }

}  // namespace

DocumentoVenda::DocumentoVenda() { BUFFER_LimpeCupom(); }

void DocumentoVenda::BUFFER_GraveCupom(const RegCupom& r) {
    cabecalho_ = r;
    cabecalho_.grave<"INDEXFIELD">(0);
}

void DocumentoVenda::BUFFER_LimpeCabecalho() {
    cabecalho_.grave<"INDEXFIELD">(-1);
    cabecalho_.grave<"NUMERO_COO">(-1);
    cabecalho_.grave<"TOTAL">(Valor());
}

void DocumentoVenda::BUFFER_LimpeProdutos() {
    for (RegCupomProduto& s : slots_) s.grave<"INDEXFIELD_CUPOM_MAIN">(-1);
    linhasKit_.clear();
}

void DocumentoVenda::BUFFER_LimpeCupom() {
    BUFFER_LimpeCabecalho();
    BUFFER_LimpeProdutos();
}

QVector<RegCupomProduto> DocumentoVenda::itens() const {
    QVector<RegCupomProduto> r;
    for (const RegCupomProduto& s : slots_) {
        if (!usado(s)) break;
        r << s;
    }
    return r;
}

QVector<RegCupomProduto> DocumentoVenda::itensGravacao() const {
    QVector<RegCupomProduto> r;
    qsizetype k = 0;
    for (const RegCupomProduto& s : slots_) {
        if (!usado(s)) break;
        // A kit row follows the kit's last component, whose number it carries.
        for (; k < linhasKit_.size() && linhasKit_[k].leia<"NUMERO_ITEM">() < s.leia<"NUMERO_ITEM">(); ++k)
            r << linhasKit_[k];
        r << s;
    }
    for (; k < linhasKit_.size(); ++k) r << linhasKit_[k];
    return r;
}

bool DocumentoVenda::BUFFER_AddProduto(const RegCupomProduto& item) {
    if (!kitsComoItens_ && LinhaDeKit(item)) {
        for (RegCupomProduto& s : linhasKit_) {
            if (s.leia<"NUMERO_ITEM">() == item.leia<"NUMERO_ITEM">() &&
                s.leia<"PRODUTO_COD">() == item.leia<"PRODUTO_COD">() &&
                s.leia<"QUANTIDADE">() == item.leia<"QUANTIDADE">()) {
                s = item;
                s.grave<"INDEXFIELD_CUPOM_MAIN">(0);
                return true;
            }
        }
        RegCupomProduto s = item;
        s.grave<"INDEXFIELD_CUPOM_MAIN">(0);
        // Kept in item-number order, so the store finds each after its components.
        qsizetype k = linhasKit_.size();
        while (k > 0 && linhasKit_[k - 1].leia<"NUMERO_ITEM">() > s.leia<"NUMERO_ITEM">()) --k;
        linhasKit_.insert(k, s);
        return false;
    }
    const uint16_t numero = item.leia<"NUMERO_ITEM">();
    for (int n = 1; n <= MaxItensCupom; ++n) {
        RegCupomProduto& s = slotEditavel(n);
        if (!usado(s)) {
            s = item;
            s.grave<"INDEXFIELD_CUPOM_MAIN">(0);
            return false;
        }
        if (inteiroSlot<"NUMERO_ITEM">(s) == numero && s.leia<"TIPOITEM">() == item.leia<"TIPOITEM">() &&
            s.leia<"PRODUTO_COD">() == item.leia<"PRODUTO_COD">() &&
            s.leia<"QUANTIDADE">() == item.leia<"QUANTIDADE">()) {
            s = item;
            s.grave<"INDEXFIELD_CUPOM_MAIN">(0);
            return true;
        }
    }
    return false;
}

bool DocumentoVenda::BUFFER_RemovaItem(uint16_t numeroItem) {
    int n = 1;
    while (n <= MaxItensCupom && usado(slot(n)) && slot(n).leia<"NUMERO_ITEM">() != numeroItem) ++n;
    if (n > MaxItensCupom || !usado(slot(n))) return false;
    for (; n < MaxItensCupom; ++n) {
        slotEditavel(n) = slot(n + 1);
        if (!usado(slot(n))) break;
        slotEditavel(n).grave<"NUMERO_ITEM">(uint16_t(n));
    }
    slotEditavel(MaxItensCupom).grave<"INDEXFIELD_CUPOM_MAIN">(-1);
    // The rows after it move down a number, as the items beside them did.
    for (RegCupomProduto& k : linhasKit_)
        if (k.leia<"NUMERO_ITEM">() > numeroItem) k.grave<"NUMERO_ITEM">(uint16_t(k.leia<"NUMERO_ITEM">() - 1));
    return true;
}

void DocumentoVenda::BUFFER_CanceleLinhaKit(uint16_t numeroItem, int32_t idKit) {
    for (RegCupomProduto& k : linhasKit_) {
        if (k.leia<"NUMERO_ITEM">() != numeroItem || k.leia<"PRODUTO_COD">() != idKit) continue;
        k.grave<"CANCELADO">(true);
        k.grave<"CANCELADO_ANDAMENTO">(1);
    }
}

void DocumentoVenda::BUFFER_CanceleItem(uint16_t numeroItem) {
    for (RegCupomProduto& s : slots_) {
        if (!usado(s)) return;
        if (s.leia<"NUMERO_ITEM">() != numeroItem) continue;
        s.grave<"CANCELADO">(true);
        s.grave<"CANCELADO_ANDAMENTO">(1);
        return;
    }
}

void DocumentoVenda::BUFFER_GraveStatusProducao(uint16_t numeroItem, int32_t status) {
    for (RegCupomProduto& s : slots_) {
        if (!usado(s)) return;
        if (s.leia<"NUMERO_ITEM">() != numeroItem) continue;
        s.grave<"STATUS_PRODUCAO">(status);
        return;
    }
}

void DocumentoVenda::BUFFER_DefinaVendedorItens(int32_t codigo) {
    if (codigo < -1) return;
    for (RegCupomProduto& s : slots_) {
        if (!usado(s)) return;
        if (s.leia<"VENDEDOR_CODPEMU">() == 0) s.grave<"VENDEDOR_CODPEMU">(uint16_t(codigo));
    }
}

bool DocumentoVenda::BUFFER_ExisteItemSemVendedor() const {
    for (const RegCupomProduto& s : slots_) {
        if (!usado(s)) return false;
        if (s.leia<"VENDEDOR_CODPEMU">() == 0) return true;
    }
    return false;
}

void DocumentoVenda::BUFFER_AltereAliquota(uint16_t tipo, Valor aliquota, Valor codigoBarras) {
    if (aliquota < Valor::deInteiro(-1)) return;
    for (RegCupomProduto& s : slots_) {
        if (!usado(s)) return;
        if (s.leia<"TIPOITEM">() == tipo && s.leia<"PRODUTO_CODBARRAS">() == codigoBarras)
            s.grave<"ALIQUOTA_ICMS">(aliquota);
    }
}

bool DocumentoVenda::BUFFER_ProdutoJaRegistrado(uint16_t tipo, int32_t produto) const {
    for (const RegCupomProduto& s : slots_) {
        if (!usado(s)) return false;
        if (!cancelado(s) && s.leia<"TIPOITEM">() == tipo && s.leia<"PRODUTO_COD">() == produto) return true;
    }
    return false;
}

bool DocumentoVenda::BUFFER_ItemRegistrado(uint16_t numeroItem, uint16_t tipo) const {
    for (const RegCupomProduto& s : slots_) {
        if (!usado(s)) return false;
        if (inteiroSlot<"NUMERO_ITEM">(s) == numeroItem && inteiroSlot<"TIPOITEM">(s) == tipo) return true;
    }
    return false;
}

int32_t DocumentoVenda::ReturnCodVendedorPrimeiroItem() const {
    for (const RegCupomProduto& s : slots_) {
        if (!usado(s)) return 0;
        if (!cancelado(s) && s.leia<"VENDEDOR_CODPEMU">() != 0) return s.leia<"VENDEDOR_CODPEMU">();
    }
    return 0;
}
