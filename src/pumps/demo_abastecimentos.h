#pragma once
// The demonstration station's forecourt: a few fuelings on its nozzles, recorded by the
// simulated automation module in the station's automation database, and the pump reading
// switched on for them (only when the station had no fueling yet).
#include <QString>

bool CrieAbastecimentosDemo(const QString& pastaEstacao);
