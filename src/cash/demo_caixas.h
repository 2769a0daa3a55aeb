#pragma once
#include <QString>

// The registers of the demonstration station, written through the registry's own writer into
// the station folder's CAIXAS.DAT; those already there stay.
bool CrieCaixasDemo(const QString& pastaEstacao);
