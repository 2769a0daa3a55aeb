#include "cash/costuras_cash.h"

TabelaCosturas CosturasCaixa() {
    return {};
}
