#pragma once
// What the automation module told of itself in its answer to ADD_DIR, kept for the run: the
// pumps area fills it, and the automation database stamps the module's rows on its clock.
#include "common/valor.h"

#include <QString>

#include <cstdint>

struct IdentidadeAutomacao {
    QString VersaoModulo;
    int TipoAutomacao = 0;
    bool EncerranteDigitavel = false;
    QString BicosEncerranteDigitavel;
    bool IdentificacaoFrentista = false;
    Valor DiferencaRelogio;  // seconds, the till's clock minus the module's
};
IdentidadeAutomacao& identidadeAutomacao();
// Now on the module's clock (the till's less the difference measured at ADD_DIR), as a day
// number and minutes since midnight: the stamps the module reads on its own rows.
void ReturnDataHoraAutomacao(int32_t& dia, int32_t& minutos);
