#include "food/costuras_food.h"

#include "food/food_cfg.h"

// The tab screen's hooks are the customers area's (ServicosTelaFichas).
TabelaCosturas CosturasFood() {
    ServicosFood& s = servicosFood();
    return {
        {QStringLiteral("Modo food: recursos do posto desligados (acréscimo no item, emissão automática)"),
         QStringLiteral("ServicosFood::DesligueRecursosPosto"), GanchoPreenchido(s.DesligueRecursosPosto), {}},
    };
}
