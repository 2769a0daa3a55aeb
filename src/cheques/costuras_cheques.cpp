#include "cheques/costuras_cheques.h"

TabelaCosturas CosturasCheques() {
    return {};
}
