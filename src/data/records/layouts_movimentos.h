#pragma once
// The cash movements other than sales as records: withdrawals and supplies of W6169033.DAT (data
// folder, sorted by shift), the expense types of DESPESAS.DAT (data folder, sorted by code) and
// the expenses of DESPESAS_PDV.DAT (PDV folder, sorted by shift), the receipt types of
// W6169193.DAT (data folder, sorted by code; the expense types' layout) and the receipts of
// W6169194.DAT (PDV folder, sorted by shift). Money fields count ten-thousandths.
#include "data/records/layout.h"

struct LayoutSangria {
    static constexpr int Tamanho = 184;
    static constexpr CampoRegistro Campos[] = {
        {"COD_CAIXA", 0, campo::Int32},
        {"DELETED", 4, campo::UInt8},
        {"RESERVADO1", 5, campo::Bytes(1)},
        {"TIPO", 6, campo::Int16},  // 0 withdrawal, 1 supply
        {"DATA", 8, campo::Int32},  // program day number
        {"HORA", 12, campo::Int32},  // minutes after midnight
        {"NUMERO_PDV", 16, campo::Int32},
        {"VALOR", 20, campo::Moeda},
        {"CODPEMU_FUNCIONARIO", 28, campo::Int32},
        {"CODPEMU_FORMAPG", 32, campo::Int32},
        {"OBSERVACAO", 36, campo::Texto(100)},
        {"RESERVADO2", 137, campo::Bytes(3)},
        {"NUMERO_COO", 140, campo::Int32},
        {"NUMERO_GNF", 144, campo::Int32},
        {"RESERVADO3", 148, campo::Bytes(36)},
    };
};
using RegSangria = Registro<LayoutSangria>;

struct LayoutDespesa {
    static constexpr int Tamanho = 44;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"DELETED", 4, campo::UInt8},
        {"RESERVADO1", 5, campo::Bytes(3)},
        {"CODIGOPEMU", 8, campo::Int32},
        {"DESCRICAO", 12, campo::Texto(30)},
        {"RESERVADO2", 43, campo::Bytes(1)},
    };
};
using RegDespesa = Registro<LayoutDespesa>;

struct LayoutDespesaPDV {
    static constexpr int Tamanho = 88;
    static constexpr CampoRegistro Campos[] = {
        {"COD_CAIXA", 0, campo::Int32},
        {"DATA", 4, campo::Texto(10)},
        {"HORA", 15, campo::Texto(5)},
        {"RESERVADO1", 21, campo::Bytes(3)},
        {"COD_DESPESA", 24, campo::Int32},
        {"CODPEMU_DESPESA", 28, campo::Int32},
        {"OBSERVACAO", 32, campo::Texto(40)},
        {"RESERVADO2", 73, campo::Bytes(3)},
        {"VALOR", 76, campo::Moeda},
        {"CODPEMU_OPERADOR", 84, campo::Int32},
    };
};
using RegDespesaPDV = Registro<LayoutDespesaPDV>;

// A receipt type has the layout of an expense type.
using RegTipoReceita = RegDespesa;

struct LayoutReceitaPDV {
    static constexpr int Tamanho = 116;
    static constexpr CampoRegistro Campos[] = {
        {"COD_CAIXA", 0, campo::Int32},
        {"DATA", 4, campo::Texto(10)},
        {"HORA", 15, campo::Texto(5)},
        {"RESERVADO1", 21, campo::Bytes(3)},
        {"COD_RECEITA", 24, campo::Int32},
        {"CODPEMU_RECEITA", 28, campo::Int32},
        {"DOCUMENTO", 32, campo::Texto(10)},
        {"OBSERVACAO", 43, campo::Texto(40)},
        {"FORMAPG", 84, campo::Int32},
        {"CODPEMU_FORMAPG", 88, campo::Int32},
        {"DATA_DEPOSITO", 92, campo::Texto(10)},
        {"RESERVADO2", 103, campo::Bytes(1)},
        {"VALOR", 104, campo::Moeda},
        {"CODPEMU_OPERADOR", 112, campo::Int32},
    };
};
using RegReceitaPDV = Registro<LayoutReceitaPDV>;
