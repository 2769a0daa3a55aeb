#pragma once
#include <QString>

// Whether the SAT maker's code names a maker (not "none").
bool Spooler_FabricanteSATDefinido(int codigo);
// Whether a document's layout version is later than 3.10.
bool Spooler_LayoutPosterior(const QString& versao);
