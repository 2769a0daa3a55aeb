#pragma once
// The freight-voucher exchanges of the PDV folder: one header per exchange (W6169123A.DAT), its
// vouchers (.VF) and change lines (.TRC), keyed by the exchange's code, and the freight-letter
// calculations (.CLC). The uses of change cheques by the exchanges are W6169124A.USO of the data
// folder (layouts_cheques_troco.h).
#include "data/records/layout.h"

// W6169123A.DAT: DELETED stays 1 until every record of the exchange is written; only 0 counts.
struct LayoutValeFrete {
    static constexpr int Tamanho = 52;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"DELETED", 4, campo::UInt8},  // 0 done, 1 being written, 2 given up by the recovery
        {"RESERVADO", 5, campo::Bytes(3)},
        {"CODIGO_CAIXA", 8, campo::Int32},
        {"DATA", 12, campo::Int32},         // day number
        {"FUNCIONARIO", 16, campo::Int32},  // record index of the responsible employee
        {"CUPOM", 20, campo::Int32},        // INDEXFIELD of the coupon; 0 without consumption
        {"VALOR_VALEFRETE", 24, campo::Moeda},
        {"VALOR_CONSUMO", 32, campo::Moeda},
        {"VALOR_TROCO", 40, campo::Moeda},  // the change paid in cash
        {"NUMERO_PDV", 48, campo::Int32},
    };
};
using RegValeFrete = Registro<LayoutValeFrete>;

// W6169123A.VF: the vouchers of an exchange in the order of its list.
struct LayoutDocumentoValeFrete {
    static constexpr int Tamanho = 56;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"RESERVADO", 5, campo::Bytes(1)},
        {"TIPO", 6, campo::Int16},     // 0 FRETE, 1 ADIANTAMENTO
        {"EMPRESA", 8, campo::Int32},  // record index of the issuing company (a customer)
        {"NUMERO", 12, campo::Int32},
        {"EMISSAO", 16, campo::Int32},  // day number
        {"CODIGO_CONTROLE", 20, campo::Texto(15)},
        {"VALOR", 36, campo::Moeda},
        {"TROCO", 44, campo::Moeda},    // the whole change, on the last voucher only
        {"CALCULO", 52, campo::Int32},  // freight-letter calculation; 0 none
    };
};
using RegDocumentoValeFrete = Registro<LayoutDocumentoValeFrete>;

// W6169123A.TRC: the change lines with a value, the cash line first.
struct LayoutTrocoValeFrete {
    static constexpr int Tamanho = 56;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"RESERVADO", 5, campo::Bytes(1)},
        {"TIPO", 6, campo::Int16},          // 1 cash, 2 change cheque, 3 counter-voucher
        {"CHEQUE_TROCO", 8, campo::Int32},  // the change cheque's INDEXFIELD; 0 for cash
        {"DEPOSITO", 12, campo::Int32},     // day number the cheque is good for
        {"NUMERO_CHEQUE", 16, campo::Int32},
        {"NOMEBANCO", 20, campo::Texto(25)},
        {"RESERVADO2", 46, campo::Bytes(2)},
        {"VALOR", 48, campo::Moeda},
    };
};
using RegTrocoValeFrete = Registro<LayoutTrocoValeFrete>;

// W6169123A.CLC: a freight-letter calculation, its fifteen figures as typed or worked out.
struct LayoutCalculoFrete {
    static constexpr int Tamanho = 160;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"RESERVADO", 5, campo::Bytes(3)},
        {"ValorMercadoria", 8, campo::Moeda},
        {"PrecoTonelada", 16, campo::Moeda},
        {"PesoChegada", 24, campo::Moeda},
        {"TotalBruto", 32, campo::Moeda},
        {"PesoSaida", 40, campo::Moeda},
        {"PesoQuebra", 48, campo::Moeda},
        {"Tolerancia", 56, campo::Moeda},
        {"PesoTolerancia", 64, campo::Moeda},
        {"Classificacao", 72, campo::Moeda},
        {"OutrasReceitas", 80, campo::Moeda},
        {"Estadia", 88, campo::Moeda},
        {"Quebra", 96, campo::Moeda},
        {"Adiantamento", 104, campo::Moeda},
        {"OutrasDespesas", 112, campo::Moeda},
        {"TotalLiquido", 120, campo::Moeda},
        {"RESERVADO2", 128, campo::Bytes(32)},
    };
};
using RegCalculoFrete = Registro<LayoutCalculoFrete>;
