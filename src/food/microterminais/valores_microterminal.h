#pragma once
// What a waiter types as a product on the order pad: "quantity X code", a plain code (quantity 1)
// or a scale label (13 digits starting with 2: the code in the first 7, the weight in digits 8
// to 12). Only sound values leave here: a quantity is a positive decimal number, a code a barcode
// of at most 14 digits (a longer one does not fit the money type the lookups take).
#include <QString>

struct EntradaProduto {
    QString quantidade;  // as the account receives it, with a decimal point
    QString codigo;
    bool quantidadeValida = false;
    bool codigoValido = false;
};

EntradaProduto LeiaEntradaProduto(const QString& entrada);
// A barcode typed in a price check or an entry: digits only, 1 to 14 of them, not zero.
bool CodigoProdutoValido(const QString& codigo);
