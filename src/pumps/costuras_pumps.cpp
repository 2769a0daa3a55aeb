#include "pumps/costuras_pumps.h"

TabelaCosturas CosturasBombas() {
    return {};
}
