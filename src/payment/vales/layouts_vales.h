#pragma once
// The purchase vouchers issued at this till: W6169152.DAT (by the server's voucher id) with its
// indexes W6169152.IDX (by day of storing) and W6169152.CX (by cash register).
#include "data/records/layout.h"

struct LayoutEmissaoContraVale {
    static constexpr int Tamanho = 48;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},  // the server's voucher id
        {"DELETED", 4, campo::Booleano},
        {"RESERVADO", 5, campo::Bytes(3)},
        {"DATA", 8, campo::Int32},        // day of storing here, the program's day number
        {"COD_CAIXA", 12, campo::Int32},
        {"CUPOM", 16, campo::Int32},      // INDEXFIELD of the coupon whose change it pays; 0 none
        {"FUNCIONARIO", 20, campo::Int32},
        {"CPFCNPJ", 24, campo::Moeda},
        {"NUMERO", 32, campo::Moeda},
        {"VALOR", 40, campo::Moeda},
    };
};
using RegEmissaoContraVale = Registro<LayoutEmissaoContraVale>;

struct LayoutIndiceEmissaoContraVale {
    static constexpr int Tamanho = 12;
    static constexpr CampoRegistro Campos[] = {
        {"CHAVE", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"RESERVADO", 5, campo::Bytes(3)},
        {"ID", 8, campo::Int32},
    };
};
using RegIndiceEmissaoContraVale = Registro<LayoutIndiceEmissaoContraVale>;

// The purchase vouchers received here as payments: W6169154.DAT (by the server's voucher id),
// indexes W6169154.IDX (by day of receipt) and W6169154.CX (by cash register), the index records
// as those of the issued vouchers.
struct LayoutRecebimentoContraVale {
    static constexpr int Tamanho = 36;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},  // the server's voucher id
        {"DELETED", 4, campo::Booleano},
        {"RESERVADO", 5, campo::Bytes(3)},
        {"DATA", 8, campo::Int32},        // day of receipt here
        {"COD_CAIXA", 12, campo::Int32},
        {"FUNCIONARIO", 16, campo::Int32},
        {"NUMERO", 20, campo::Moeda},
        {"VALOR", 28, campo::Moeda},
    };
};
using RegRecebimentoContraVale = Registro<LayoutRecebimentoContraVale>;
