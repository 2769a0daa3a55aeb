#include "printers/estado_impressora_fiscal.h"

EstadoImpressoraFiscal& estadoImpressoraFiscal() {
    static EstadoImpressoraFiscal estado;
    return estado;
}
