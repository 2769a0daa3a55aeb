#pragma once
#include <QString>

// The registers (CAIXAS.DAT), expense types (DESPESAS.DAT) and receipt types (W6169193.DAT) of
// the demonstration station,
// written through their own writers into the station folder; those already there stay.
bool CrieCaixasDemo(const QString& pastaEstacao);
