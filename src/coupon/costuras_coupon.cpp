#include "coupon/costuras_coupon.h"

TabelaCosturas CosturasCupom() {
    return {};
}
