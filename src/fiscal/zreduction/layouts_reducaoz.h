#pragma once
// The Z register of the PDV folder: one record per printer and fiscal day (REDUCAOZ.DAT), its
// totalizer lines (REDUCAOZ_ALIQUOTAS.DAT), its date index (REDUCAOZ.IDX), and the record of the
// next coupon number left after each Z for outside readers (W6169161.DAT).
#include "data/records/layout.h"

// REDUCAOZ.DAT, keyed by INDEXFIELD. EXCLUIDO records stay in the file without an index entry.
struct LayoutReducaoZ {
    static constexpr int Tamanho = 152;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"EXCLUIDO", 4, campo::Booleano},
        {"DATAGERACAO", 8, campo::Int32},
        {"DATA", 12, campo::Int32},
        {"NUMEROECF", 16, campo::Int32},
        {"NUMEROSERIEECF", 20, campo::Texto(20)},
        {"PRIMEIROCOO", 44, campo::Int32},
        {"ULTIMOCOO", 48, campo::Int32},
        {"REDUCOES", 52, campo::Int32},
        {"REINICIOS", 56, campo::Int32},
        {"VENDABRUTA", 60, campo::Moeda},
        {"VENDALIQUIDA", 68, campo::Moeda},
        {"GTINICIAL", 76, campo::Moeda},
        {"GTFINAL", 84, campo::Moeda},
        {"CUPONSEMITIDOS", 92, campo::Int32},
        {"CUPONSCANCELADOS", 96, campo::Int32},
        {"COOREDUCAOZ", 100, campo::Int32},
        {"DTEMISSAOREDUCAOZ", 104, campo::Int32},
        {"HREMISSAOREDUCAOZ", 108, campo::Int32},  // seconds since midnight
        {"CHECKSUM", 112, campo::Int32},
        {"RESERVADO1", 116, campo::Int32},
        {"MFADICIONAL", 120, campo::Int32},
        {"NUMEROUSUARIO", 124, campo::Int32},
        {"RESERVADO2", 128, campo::Bytes(24)},
    };
};
using RegReducaoZ = Registro<LayoutReducaoZ>;

// REDUCAOZ_ALIQUOTAS.DAT, keyed by the Z record's key; a record's lines lie together in the
// order they were written.
struct LayoutReducaoZAliquota {
    static constexpr int Tamanho = 88;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD_REDUCAOZ", 0, campo::Int32},
        {"TOTALIZADOR", 4, campo::Texto(5)},  // CANC, DESC, ACRE, ISS, F, I, N or the rate "18,00"
        {"VALOR", 12, campo::Moeda},
        {"NUMEROSERIEECF", 20, campo::Texto(20)},
        {"REDUCOES", 44, campo::Int32},
        {"CHECKSUM", 48, campo::Int32},
        {"RESERVADO", 52, campo::Bytes(36)},
    };
};
using RegReducaoZAliquota = Registro<LayoutReducaoZAliquota>;

// REDUCAOZ.IDX: ascending by day, entries of one day in the order they were inserted.
struct LayoutReducaoZIDX {
    static constexpr int Tamanho = 12;
    static constexpr CampoRegistro Campos[] = {
        {"DATA", 0, campo::Int32},
        {"INDEXFIELD_REDUCAOZ", 4, campo::Int32},
        {"NUMEROECF", 8, campo::Int32},
    };
};
using RegReducaoZIDX = Registro<LayoutReducaoZIDX>;

// W6169161.DAT, ascending by the day the record was made.
struct LayoutProximoCOO {
    static constexpr int Tamanho = 68;
    static constexpr CampoRegistro Campos[] = {
        {"DATA", 0, campo::Int32},
        {"RESERVADO", 4, campo::UInt8},
        {"NUMEROECF", 8, campo::Int32},
        {"NUMEROSERIEECF", 12, campo::Texto(50)},
        {"PROXIMOCOO", 64, campo::Int32},
    };
};
using RegProximoCOO = Registro<LayoutProximoCOO>;
