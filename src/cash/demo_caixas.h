#pragma once
#include <QString>

// The registers (CAIXAS.DAT) and expense types (DESPESAS.DAT) of the demonstration station,
// written through their own writers into the station folder; those already there stay.
bool CrieCaixasDemo(const QString& pastaEstacao);
