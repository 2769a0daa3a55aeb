#pragma once
// What the till keeps about its fiscal printer between calls: the movement day read at a
// coupon's opening and the last non-fiscal document recorded. One instance for the process,
// beside frmMain().
#include "data/records/layouts_cupom.h"

#include <cstdint>

struct EstadoImpressoraFiscal {
    // Movement day of the printer (program day number), with whether the last reading gave it.
    int32_t DataMovimentoECF = 0;
    bool DataMovimentoECFValida = false;
    // The last non-fiscal document recorded, written or not.
    RegDocumentoNaoFiscal UltimoDocumentoNaoFiscal;
};

EstadoImpressoraFiscal& estadoImpressoraFiscal();
