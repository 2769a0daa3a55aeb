#pragma once
// The forecourt's record files in the data folder: nozzles (BICOS.DAT), fuels (W6169001.DAT) and
// LMC tanks (W6169002.DAT), each ascending by INDEXFIELD. Totalizers, stocks and capacities are
// litres (cubic metres for the fuel type 99) with four hidden decimals.
#include "data/records/layout.h"

struct LayoutBico {
    static constexpr int Tamanho = 176;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"CodigoVenda", 8, campo::Int32},  // the number typed to sell; -1 once deleted
        {"CodigoPemu", 12, campo::Int32},
        {"CodProduto", 16, campo::Int32},  // the fuel's product in PRODUTOS.DAT; 0 not linked
        {"Identificacao", 20, campo::Texto(25)},
        {"EncerranteInicial", 48, campo::Moeda},
        {"EncerranteAtual", 56, campo::Moeda},
        {"EncerranteMaximo", 64, campo::Moeda},
        {"EncerranteAnterior", 72, campo::Moeda},  // at the last shift closing
        {"PrecoDiferenciado", 80, campo::Booleano},
        {"CapacidadeTanque", 84, campo::Moeda},
        {"TanqueLMC", 92, campo::Int32},
        {"CombustivelTanque", 96, campo::Texto(25)},
        {"SiglaTanque", 122, campo::Texto(5)},  // "GNV" marks natural-gas nozzles
        {"IDBomba", 128, campo::Texto(2)},
        {"Hexa", 131, campo::Texto(2)},  // the automation address; "ND" none
        {"CheckSum", 136, campo::Int32},
        {"RESERVADO", 140, campo::Bytes(12)},
        {"ValorExportado1", 152, campo::Moeda},
        {"ValorExportado2", 160, campo::Moeda},
        {"DiferencaEncerranteMecanico", 168, campo::Moeda},
    };
};
using RegBico = Registro<LayoutBico>;

struct LayoutCombustivel {
    static constexpr int Tamanho = 212;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"TipoCombustivel", 8, campo::Int32},  // 99: measured in cubic metres, unlimited stock
        {"Descricao", 12, campo::Texto(35)},
        {"Sigla", 48, campo::Texto(3)},
        {"CodigoContaContabil", 52, campo::Moeda},
        {"CodigoCombustivel", 60, campo::Moeda},  // the fuel's item code in the fiscal files
        {"PrecoReferencia", 68, campo::Moeda},
        {"PrecoUnitario", 76, campo::Moeda},
        {"Valor3Dec", 84, campo::Moeda},
        {"AliquotaICMS", 92, campo::Moeda},
        {"AliquotaICMSST", 100, campo::Moeda},
        {"Valor2DecB", 108, campo::Moeda},
        {"Texto4", 116, campo::Texto(4)},
        {"BaseUnitariaICMSST", 124, campo::Moeda},
        {"ValorInteiro2", 132, campo::Moeda},
        {"TextoVazio", 140, campo::Texto(12)},
        {"Texto12", 153, campo::Texto(12)},
        {"QuantidadeMinimaDesconto", 168, campo::Moeda},
        {"PercentualMaximoDesconto", 176, campo::Moeda},
        {"CheckSum", 184, campo::Int32},
        {"Inteiro", 188, campo::Int32},
        {"RESERVADO", 192, campo::Bytes(20)},
    };
};
using RegCombustivel = Registro<LayoutCombustivel>;

struct LayoutTanque {
    static constexpr int Tamanho = 140;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"Situacao", 6, campo::UInt16},  // 0 in use
        {"Descricao", 8, campo::Texto(35)},
        {"ValorInteiro", 44, campo::Moeda},
        {"IndexCombustivel", 52, campo::Int32},
        {"TanqueLMC", 56, campo::Int32},
        {"Capacidade", 60, campo::Moeda},
        {"ValidoDe", 68, campo::Texto(10)},   // "dd/mm/yyyy"
        {"ValidoAte", 79, campo::Texto(10)},
        {"Estoque", 92, campo::Moeda},
        {"CheckSum", 100, campo::Int32},
        {"RESERVADO", 104, campo::Bytes(36)},
    };
};
using RegTanque = Registro<LayoutTanque>;

// PPBICO.DAT: special prices per nozzle, in the order the back office exported them (not sorted,
// several records per nozzle).
struct LayoutPrecoBico {
    static constexpr int Tamanho = 64;
    static constexpr CampoRegistro Campos[] = {
        {"CodigoPemuBico", 0, campo::Int32},  // the nozzle's back-office code
        {"Preco", 4, campo::Moeda},
        {"Descricao", 12, campo::Texto(51)},
    };
};
using RegPrecoBico = Registro<LayoutPrecoBico>;

// W6169160.DAT (PDV folder): every nozzle's totalizer at a Z reduction, keyed by the day number.
struct LayoutEncerranteReducaoZ {
    static constexpr int Tamanho = 68;
    static constexpr CampoRegistro Campos[] = {
        {"DiaReducao", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"IndexBico", 8, campo::Int32},
        {"CodigoPemu", 12, campo::Int32},
        {"CodigoVenda", 16, campo::Int32},
        {"Identificacao", 20, campo::Texto(30)},
        {"PrecoVenda", 52, campo::Moeda},
        {"Encerrante", 60, campo::Moeda},
    };
};
using RegEncerranteReducaoZ = Registro<LayoutEncerranteReducaoZ>;

// W6169160F.DAT (PDV folder): the history of the totalizers at each day's close, with the
// printer, the reduction counter (-1 when rebuilt) and the day's last coupon.
struct LayoutHistoricoEncerrante {
    static constexpr int Tamanho = 164;
    static constexpr CampoRegistro Campos[] = {
        {"DiaReducao", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"DataGravacao", 8, campo::Int32},
        {"HoraGravacao", 12, campo::Int32},  // minutes since midnight
        {"NumeroPDV", 16, campo::Int32},
        {"NumeroSerieECF", 20, campo::Texto(25)},
        {"CRZ", 48, campo::Int32},
        {"UltimoCupom", 52, campo::Int32},
        {"IndexBico", 56, campo::Int32},
        {"CodigoPemu", 60, campo::Int32},
        {"CodigoVenda", 64, campo::Int32},
        {"Identificacao", 68, campo::Texto(30)},
        {"PrecoVenda", 100, campo::Moeda},
        {"Encerrante", 108, campo::Moeda},
        {"RESERVADO", 116, campo::Bytes(48)},
    };
};
using RegHistoricoEncerrante = Registro<LayoutHistoricoEncerrante>;

// W6169150.DAT: the back office's loyalty values per product, by the product's back-office code.
struct LayoutFidelidadeProduto {
    static constexpr int Tamanho = 24;
    static constexpr CampoRegistro Campos[] = {
        {"CodigoPemu", 0, campo::Int32},
        {"Tipo", 4, campo::Int16},
        {"RESERVADO", 6, campo::Bytes(2)},
        {"Valor1", 8, campo::Moeda},
        {"Valor2", 16, campo::Moeda},
    };
};
using RegFidelidadeProduto = Registro<LayoutFidelidadeProduto>;
