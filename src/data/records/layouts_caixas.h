#pragma once
// The cash registers and their shifts as records: the registers of CAIXAS.DAT in the data
// folder, a shift (the in-memory form of a CAIXAS_TOTAL row, and the record of the older shift
// file CAIXAS.DAT of the PDV folder) and a cash-register entry (CAIXAS_LANCAMENTOS.DAT, the
// PDV server's request files and the in-memory form of a CAIXAS_LANCAMENTOS row). Money fields
// count ten-thousandths; dates are "DD/MM/YYYY" and times "HH:MM" texts.
#include "data/records/layout.h"

struct LayoutCaixa {
    static constexpr int Tamanho = 52;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"CODIGOPEMU", 4, campo::Int32},
        {"DELETED", 8, campo::Booleano},
        {"DESCRICAO", 9, campo::Texto(40)},
        // 1: reserved for the system's adjustments, never offered for opening.
        {"ACERTO", 50, campo::UInt8},
        {"RESERVADO", 51, campo::Bytes(1)},
    };
};
using RegCaixa = Registro<LayoutCaixa>;

struct LayoutCaixaTotal {
    static constexpr int Tamanho = 600;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"DATA_ABERTURA", 5, campo::Texto(10)},
        {"DATA_FECHAMENTO", 16, campo::Texto(10)},  // empty while the shift is open
        {"HORA_ABERTURA", 27, campo::Texto(5)},
        {"HORA_FECHAMENTO", 33, campo::Texto(5)},
        {"RESERVADO", 39, campo::Bytes(1)},
        {"CAIXA", 40, campo::Int32},        // the register's INDEXFIELD
        {"RESPONSAVEL", 44, campo::Int32},  // the responsible employee's INDEXFIELD
        // "[" record index "]" per nozzle, in two parts of 255 characters.
        {"BICOS", 48, campo::Texto(255), 2},
        {"VALOR_ABERTURA", 560, campo::Moeda},
        {"VALOR_FECHAMENTO", 568, campo::Moeda},
        {"DIF_CAIXA", 576, campo::Moeda},
        {"TROCO_FINAL", 584, campo::Moeda},
        {"IDCOPIA", 592, campo::Int32},
        {"CODIGOPEMU_OPERADOR", 596, campo::Int32},
    };
};
using RegCaixaTotal = Registro<LayoutCaixaTotal>;

struct LayoutLancamentoCaixa {
    static constexpr int Tamanho = 140;
    static constexpr CampoRegistro Campos[] = {
        {"CODIGO_CAIXA", 0, campo::Int32},
        {"TIPO", 4, campo::Int32},
        {"CODIGO_TIPO", 8, campo::Int32},
        {"VALOR", 12, campo::Moeda},
        {"DC", 20, campo::UInt16},  // 1 the money leaves the drawer, 0 it comes in
        {"RESERVADO", 22, campo::Bytes(2)},
        // Four payment forms (-1 an empty slot) and a fifth slot never stored in the table.
        {"FORMAPG", 24, campo::Int32, 5},
        {"VALOR_FORMAPG", 44, campo::Moeda, 4},
        // The operator's back-office code held as money (the code times 10 000).
        {"OPERADOR", 76, campo::Moeda},
        {"DEPOSITO", 84, campo::Texto(10), 5},  // deposit dates of the forms; the fifth unused
        {"RESERVADO_FIM", 139, campo::Bytes(1)},
    };
};
using RegLancamentoCaixa = Registro<LayoutLancamentoCaixa>;

// The nozzle list of a shift in one text, and back into its two parts.
inline QString BicosDoTurno(const RegCaixaTotal& turno) {
    return turno.leia<"BICOS">(0) + turno.leia<"BICOS">(1);
}
inline void DefinaBicosDoTurno(RegCaixaTotal& turno, const QString& bicos) {
    turno.grave<"BICOS">(bicos.left(255), 0);
    turno.grave<"BICOS">(bicos.mid(255, 255), 1);
}
