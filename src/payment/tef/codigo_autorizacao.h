#pragma once
// A card payment made outside the till's TEF (on a separate P.O.S. terminal): the sale closing asks
// the operator for its authorisation code or the card's last four digits, copied from the P.O.S.
// receipt. CodigoAutorizacaoCartao holds the dialog's rules; TfrmVendas_Pgto_CodigoAutorizacaoCartao
// shows them ("Recebimento", "   Registro de venda com cartão"). The same unit lists the card data
// of a cash register's payments for the shift export.
#include "common/valor.h"

#include <QString>

class CodigoAutorizacaoCartao {
public:
    enum Pagina { NumeroAUT, NumeroCartao };

    void prepare(Pagina pagina, const QString& cartao, Valor valor);
    Pagina pagina() const { return pagina_; }
    const QString& cartao() const { return cartao_; }
    // Thousands dots, decimal comma, two decimals.
    QString valor() const;
    QString instrucao() const;
    QString dica() const;
    int maximo() const { return pagina_ == NumeroAUT ? 10 : 4; }

    void digite(const QString& texto);
    void definaTexto(const QString& texto);
    const QString& texto() const { return texto_; }
    // Enter: true when the text was accepted; false with the message and the text kept to retype.
    bool Enter();
    // Esc never closes: the answer is required to finish the sale.
    void Esc();

    bool concluido() const { return concluido_; }
    const QString& resposta() const { return resposta_; }

private:
    Pagina pagina_ = NumeroAUT;
    QString cartao_;
    Valor valor_;
    QString texto_, resposta_;
    bool concluido_ = false;
};
