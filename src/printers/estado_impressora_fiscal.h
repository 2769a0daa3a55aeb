#pragma once
// What the till keeps about its fiscal printer between calls: the movement day read at a
// coupon's opening and the last non-fiscal document recorded. One instance for the process,
// beside frmMain().
#include "common/valor.h"
#include "data/records/layouts_cupom.h"

#include <cstdint>

// How the printer in use works out an item's value, as its start-up programming and reading left it.
enum class ArredondamentoItensECF {
    NaoVerificado,  // nobody asked the printer yet
    Desconhecido,   // the model cannot tell: the till follows the printer's subtotal item by item
    Truncamento,    // cut to the cent, as the till does
    Arredondamento  // rounded, and the printer could not be told otherwise: followed the same way
};
// Whether the till must take each item's value from the printer's subtotal.
bool SigaSubTotalECF();
// An item's value from its exact quantity × price, as the printer in use works it out: cut to the
// cent where it truncates, rounded where it rounds; where that is not known, rounded when
// `arredondeSemSaber` (and cut otherwise).
Valor ValorItemECF(Valor bruto, bool arredondeSemSaber);

struct EstadoImpressoraFiscal {
    // Movement day of the printer (program day number), with whether the last reading gave it.
    int32_t DataMovimentoECF = 0;
    bool DataMovimentoECFValida = false;
    // The last non-fiscal document recorded, written or not.
    RegDocumentoNaoFiscal UltimoDocumentoNaoFiscal;
    ArredondamentoItensECF ArredondamentoItens = ArredondamentoItensECF::NaoVerificado;
};

EstadoImpressoraFiscal& estadoImpressoraFiscal();
