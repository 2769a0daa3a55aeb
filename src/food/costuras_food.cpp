#include "food/costuras_food.h"

TabelaCosturas CosturasFood() {
    return {};
}
