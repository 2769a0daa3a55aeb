#pragma once
// The two amounts the shift closing asks the operator to confirm: the money in hand against the
// amount the shift should hand over ("Valor em Mãos"), and the final change kept on the
// forecourt for new registers ("Troco Final"). The rules without a screen; the dialogs of
// frmconfirmacoes_fechamento.h show them.
#include "common/valor.h"

#include <QString>

class ConfirmacaoValorFechamento {
public:
    static constexpr int Largura = 16;
    enum class Tipo { ValorEmMaos, TrocoFinal };

    // esperado: the amount the shift should hand over (cash in hand only); outrasFormas: what it
    // took in cards and other forms, shown apart (not in the drawer).
    ConfirmacaoValorFechamento(Tipo tipo, Valor esperado = {}, Valor outrasFormas = {});

    Tipo tipo() const { return tipo_; }
    QString Total() const { return total_; }
    // "Em cartões e outras formas (fora da gaveta): R$ 6,50"; empty when the shift took none.
    QString OutrasFormas() const { return outrasFormas_; }
    QString valor() const { return valor_; }
    bool valorSelecionado() const { return selecionado_; }

    void ValorEnter();
    void digite(const QString& texto);
    void ValorExit();
    // Enter in the amount: the focus goes to "Ok" (the final change presses it too).
    void Enter();
    void Ok();
    void Cancelar();

    bool fechado() const { return fechado_; }
    int resultado() const { return resultado_; }
    // The amount handed to the closing; 0 until confirmed.
    Valor confirmado() const { return confirmado_; }

private:
    Tipo tipo_;
    QString total_, valor_, outrasFormas_;
    bool selecionado_ = false, fechado_ = false;
    int resultado_ = 0;
    Valor confirmado_;
};

// The dialogs, shown through the operator seam ("TfrmVendas_Fechamento_Maos" and
// "TfrmVendas_TrocoFinal"): 1 and the amount when confirmed, -1 when cancelled (the amount
// stays 0).
int ConfirmeValorEmMaos(Valor esperado, Valor& confirmado, Valor outrasFormas = {});
int ConfirmeTrocoFinal(Valor& confirmado);
