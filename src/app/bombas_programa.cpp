#include "app/instalacao_costuras.h"

#include "common/config_ini.h"
#include "pumps/abastecimentos_finalizados.h"

void InstaleCosturasBombas() {
    // The finished-fuelings list's EssoCARD settings; a missing CONFIG.INI leaves EssoCARD off.
    QStringList config;
    CarregueConfigINI(config);
    CarregueConfigEssoCard(config);
}
