#include "printers/costuras_printers.h"

TabelaCosturas CosturasImpressoras() {
    return {};
}
