#pragma once
// The demonstration station's SAT mode: the back office's SAT option files naming the machine
// that serves the station's CF-e, and the simulated SAT activated with the same code.
#include <QString>

// The SAT server's name on the demonstration station (its PDV server starts with /SAT: and /IP).
inline constexpr const char* MaquinaSATDemo = "SATDEMO";

// Files already there stay as they are. False when one cannot be written.
bool CrieSATDemo(const QString& pastaEstacao);
