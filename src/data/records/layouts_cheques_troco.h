#pragma once
// The change cheques of the data folder: the cheques the back office hands the till for change
// (W6169124.DAT, with its cheque-number index W6169124.IDX), and the marks of the cheques used,
// by a coupon's change or a value exchange (W6169124B.USO) and by the freight-voucher change
// (W6169124A.USO). All ascending by their first field.
#include "data/records/layout.h"

struct LayoutChequeTroco {
    static constexpr int Tamanho = 60;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"RESERVADO", 5, campo::Bytes(3)},
        {"NUMERO_CHEQUE", 8, campo::Int32},  // at most six digits
        {"BANCO", 12, campo::Int32},
        {"NOMEBANCO", 16, campo::Texto(30)},
        {"RESERVADO2", 47, campo::Bytes(1)},
        {"VALOR", 48, campo::Moeda},  // 0: a blank cheque, its value typed when it is given
        {"EMISSAO", 56, campo::Int32},  // day number
    };
};
using RegChequeTroco = Registro<LayoutChequeTroco>;

// W6169124.IDX: cheque number, then record index in W6169124.DAT.
struct LayoutIndiceChequeTroco {
    static constexpr int Tamanho = 8;
    static constexpr CampoRegistro Campos[] = {
        {"NUMERO_CHEQUE", 0, campo::Int32},
        {"INDEXFIELD", 4, campo::Int32},
    };
};
using RegIndiceChequeTroco = Registro<LayoutIndiceChequeTroco>;

// W6169124B.USO: one mark per cheque given; a mark whose DELETED is set does not count.
struct LayoutUsoChequeTroco {
    static constexpr int Tamanho = 32;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD_CHEQUE", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"RESERVADO", 5, campo::Bytes(1)},
        {"ORIGEM", 6, campo::Int16},           // 0 change of a coupon, 9 value exchange
        {"INDEXFIELD_CUPOM", 8, campo::Int32},  // 0 for the value exchange
        {"COD_CAIXA", 12, campo::Int32},
        {"ID_DOCUMENTO", 16, campo::Int32},     // the exchange's id; 0 for a coupon
        {"DATA_DEPOSITO", 20, campo::Int32},    // day number
        {"VALOR", 24, campo::Moeda},
    };
};
using RegUsoChequeTroco = Registro<LayoutUsoChequeTroco>;

// W6169124A.USO, written by the freight-voucher exchange: one mark per cheque it gave.
struct LayoutUsoChequeTrocoFrete {
    static constexpr int Tamanho = 20;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD_CHEQUE", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"RESERVADO", 5, campo::Bytes(3)},
        {"PROCESSO", 8, campo::Int32},  // the exchange's code
        {"VALOR", 12, campo::Moeda},
    };
};
using RegUsoChequeTrocoFrete = Registro<LayoutUsoChequeTrocoFrete>;
