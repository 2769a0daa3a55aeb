#pragma once
// The tip kept from the change ("   Repique") without a screen: after a food sale paid with more
// than its total, the whole change is proposed; an amount up to the change is recorded as a cash
// receipt of the tips' revenue type and as its entry on the sale's shift. Nothing is written
// before the operator confirms. TfrmFOOD_Repique shows it.
#include "common/valor.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_movimentos.h"

#include <QString>

#include <cstdint>

// The tips' settings of the pre-sale options: "REPIQUE.ATIVAR=" and "REPIQUE.CODIGO RECEITA=".
struct ConfiguracaoRepique {
    bool ativo = false;
    int32_t codigoReceita = 0;
};
ConfiguracaoRepique ConfiguracaoRepiqueAtual();

class Repique {
public:
    explicit Repique(int64_t cupom) : cupom_(cupom) {}

    // The sale's payments exceed its total.
    static bool ExisteTroco(int64_t cupom);
    // The first revenue type of W6169193.DAT not deleted with that code.
    bool LeiaReceitaRepique(int32_t codigo);

    // The coupon and its payments read; the change proposed in the value box.
    void Carregue();

    QString cf() const { return cf_; }                        // "CF nº :"
    QString valorVenda() const { return valorVenda_; }        // "Valor da venda R$"
    QString valorRecebido() const { return valorRecebido_; }  // "Valor recebido R$"
    QString troco() const { return troco_; }                  // "Troco R$"
    QString valor() const { return valor_; }                  // "Valor do repique R$:"
    void digiteValor(const QString& texto);
    // Enter in the box: formatted.
    void ValorEnter();

    // F4: checked, confirmed, recorded.
    void Registre();
    // Esc or "ESC - Cancelar".
    void Cancele() {
        if (!ocupado_) fechado_ = true;
    }

    bool fechado() const { return fechado_; }
    bool habilitado() const { return !ocupado_; }
    bool focoPedido() const { return focoPedido_; }
    void focoAtendido() { focoPedido_ = false; }

    // The two records of a tip of that value, as they are stored.
    RegReceitaPDV receita(Valor v) const;
    RegLancamentoCaixa lancamento(Valor v) const;

private:
    int64_t cupom_;
    int32_t codigoReceita_ = 0;
    RegTipoReceita tipo_;
    bool lido_ = false;
    int32_t turno_ = 0, numero_ = 0, vendedor_ = 0, data_ = 0, hora_ = 0;
    int32_t forma_ = 0, formaPemu_ = 0, deposito_ = 0;
    QString observacao_;
    Valor trocoValor_;
    QString cf_, valorVenda_, valorRecebido_, troco_, valor_;
    bool fechado_ = false, ocupado_ = false, focoPedido_ = true;
};

// From the sale's closing once its coupon is stored: in food mode with tips on and their revenue
// type present, and only when the sale has change, the dialog is shown.
void RegistreRepique(int64_t cupom);
