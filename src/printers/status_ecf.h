#pragma once
// The status text a printer command leaves, read against the faults the printers report in it:
// each fault found is shown to the operator, in the order of the table.
#include <QString>

struct ResultadoStatusECF {
    bool ok = true;                    // no fault that stops the operation
    bool comandoNaoExecutado = false;  // the printer said it did not carry the command out
};

ResultadoStatusECF TrateStatusECF(const QString& status);
