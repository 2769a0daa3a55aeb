#pragma once
// The discount or increase on the sale's subtotal before the payment ("Desconto/Acréscimo ao
// Valor Final"), free mode: the kind, the amount in reais or as a percentage, the margins of the
// settings and, when the settings ask for it, an employee's authorisation. A discount that would
// leave the sale at zero or below never reaches the printer. The rules without a screen;
// frmdesconto_acrescimo.h shows them.
#include "common/valor.h"

#include <QString>

#include <functional>

class DescontoAcrescimoVenda {
public:
    enum class Tipo { Desconto, Acrescimo };
    // Margins as percentages; a discount margin of 0 or less takes the settings' 10 %.
    DescontoAcrescimoVenda(Valor subTotal, Valor margemDesconto = {}, Valor margemAcrescimo = Valor::deInteiro(10));

    void defina(Tipo tipo);
    Tipo tipo() const { return tipo_; }
    // What is typed in "Valor" (a "%" turns the percentage into its amount).
    void digiteValor(const QString& texto);
    void ValorExit();
    // "ENTER - Registrar": true when the amount was taken (the dialog closes confirmed).
    bool Registre();
    void Esc();

    QString Valor_() const { return valor_; }
    QString Total() const { return total_; }
    bool valorSelecionado() const { return selecionado_; }
    bool fechado() const { return fechado_; }
    bool confirmado() const { return confirmado_; }
    // The sale's discount (negative) or increase as registered; 0 until then.
    Valor descontoAcrescimo() const { return resultado_; }

    // Why the amount cannot be registered; empty when it can.
    QString Recusa(Valor valor) const;

    // An employee allowed to give it logs in (option 6); unset: nobody is asked.
    std::function<bool(const QString& titulo)> autorize;

private:
    Valor valorDigitado() const;
    void recalcule();

    Valor subTotal_, margemDesconto_, margemAcrescimo_;
    Tipo tipo_ = Tipo::Desconto;
    QString valor_, total_;
    bool selecionado_ = false, fechado_ = false, confirmado_ = false;
    Valor resultado_;
};

// The dialog through the operator seam; true with the signed amount when confirmed. The
// authorisation is asked when CONFIG.INI's "PedirSenhaParaLancarDescontoEAcrescimo" is not "N".
bool PecaDescontoAcrescimo(Valor subTotal, Valor& descontoAcrescimo);
