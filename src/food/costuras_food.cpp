#include "food/costuras_food.h"

// The food mode's settings and screens take no hook from the program: the tab screen's hooks are
// the customers area's (ServicosTelaFichas).
TabelaCosturas CosturasFood() {
    return {};
}
