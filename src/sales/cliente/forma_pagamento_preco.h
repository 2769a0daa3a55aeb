#pragma once
// The payment form of a sale whose customer's special prices depend on how he pays.
#include "data/records/layouts_formas_pagamento.h"

#include <QString>

#include <cstdint>

// The kind of payment of a form: 1 cash, 2 cheque, 3 post-dated cheque, 4 credit card, 5 debit
// card, 999 the customer's voucher, 0 any other.
int TipoPagamentoPreco(const RegFormaPagamento& forma);

// A form of the FORMASPG.DAT of the customer's rule ("þgroup|kind|...þ" entries) and the groups
// that apply to it ("þ"-wrapped).
struct FormaPagamentoPreco {
    int32_t indice = 0;
    QString descricao;
    int32_t codigo = 0;
    int tipo = 0;
    QString grupos;
};
// The forms the rule lists; -1 when the payment forms cannot be read.
int ListeFormasPagamentoPreco(const QString& regra, QList<FormaPagamentoPreco>& formas);

// Asks the operator for the form: its record index, -1 when he leaves or no form can be read, 0
// when the rule is empty or no form qualifies (said to him); grupos gets the chosen form's groups.
int32_t EscolhaFormaPagamentoPreco(const QString& regra, QString& grupos);

// The pre-selection of the sale's payment form and of the special-price table linked to it
// (TfrmVendas_FormaPG_PrecoEspecial), before the document is opened, without a screen.
class PreSelecaoFormaPagamento {
public:
    PreSelecaoFormaPagamento(bool documentoQuitadoPOS, QString responsavelCodigo)
        : quitadoPOS_(documentoQuitadoPOS), responsavel_(std::move(responsavelCodigo)) {}
    // The operator edits the field: the form chosen is forgotten.
    void definaTexto(const QString& texto);
    const QString& texto() const { return texto_; }
    // Enter in the field: the form by its code, else from the pick list.
    void FormaPGEnter();
    // "F4 - Registrar": 1 chosen, 2 left without a form, 0 stays open.
    int Registrar();

    int32_t forma() const { return forma_; }
    int32_t grupo() const { return grupo_; }
    const QString& tabela() const { return tabela_; }

private:
    bool quitadoPOS_;
    QString responsavel_;
    QString texto_, tabela_;
    int32_t forma_ = 0, grupo_ = 0;
};

// Shows the pre-selection: the form's record index (0 when cancelled) and its price group.
int32_t PreSelecioneFormaPagamento(bool documentoQuitadoPOS, const QString& responsavelCodigo, int32_t& grupo);
