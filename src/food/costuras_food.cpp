#include "food/costuras_food.h"

#include "food/food_cfg.h"
#include "food/microterminais/bibliotecas_microterminal.h"

// The tab screen's hooks are the customers area's (ServicosTelaFichas).
TabelaCosturas CosturasFood() {
    ServicosFood& s = servicosFood();
    return {
        {QStringLiteral("Modo food: recursos do posto desligados (acréscimo no item, emissão automática)"),
         QStringLiteral("ServicosFood::DesligueRecursosPosto"), GanchoPreenchido(s.DesligueRecursosPosto), {}},
        {QStringLiteral("Microterminais: biblioteca da família 0 (WTechLpt)"), QStringLiteral("ServicosMicroterminais::AbraWTechLpt"),
         GanchoPreenchido(servicosMicroterminais().AbraWTechLpt), {}},
        {QStringLiteral("Microterminais: biblioteca da família 1 (WiComm)"), QStringLiteral("ServicosMicroterminais::CarregueWiComm"),
         GanchoPreenchido(servicosMicroterminais().CarregueWiComm), {}},
    };
}
