#include "dfe/costuras_dfe.h"

TabelaCosturas CosturasDFe() {
    return {};
}
