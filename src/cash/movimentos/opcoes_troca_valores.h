#pragma once
// The value exchange's options (WC6169099.PEMU of the back office, in the data folder): whether
// the exchange is offered, and the payment forms it may receive and give back, named there by
// their back-office codes and kept here as the forms' record indexes.
#include <QList>

#include <cstdint>

struct OpcoesTrocaValores {
    bool Ativa = false;                  // OP99_TROCA_VALORES_ATIVA=
    QList<int32_t> FormasRecebimento;    // OP99_LISTA_FORMAS_PGTO_RECEBIMENTOS=
    QList<int32_t> FormasTroco;          // OP99_LISTA_FORMAS_PGTO_TROCO=
};

// Read when asked; a missing file leaves everything off. Codes not above 0 or without a payment
// form are dropped.
OpcoesTrocaValores LeiaOpcoesTrocaValores();
