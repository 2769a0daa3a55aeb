#include "data/costuras_data.h"

TabelaCosturas CosturasDados() {
    return {};
}
