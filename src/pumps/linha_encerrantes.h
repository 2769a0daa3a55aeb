#pragma once
// The totalizer line the fiscal printer's reports carry for a nozzle ("#AB:", "#CE:", "#DE:"):
// each totalizer laid into "0000000,000", its last ten digits at three decimals.
#include "common/valor.h"

#include <QString>

#include <cstdint>

QString EncerranteMascara(Valor encerrante);
// "B" + the nozzle with two digits + " EI" + initial + " EF" + final + " V" + the volume.
QString LinhaEncerrantes(int32_t bico, Valor inicial, Valor final_, Valor volume);
