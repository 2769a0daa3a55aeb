#pragma once
// The destination of an export file: a floppy drive (A or B) or a folder, waited for until it is
// there or the operator gives up, and the copy of a finished file into it.
#include <QString>

// Normalises destino (trailing separator; a floppy becomes "A:\" or "B:\") and asks until it
// exists. False when the operator cancelled (the floppy's "Exportação abortada" shown when
// avisoAbortado is set).
bool AguardeDestinoExportacao(QString& destino, bool avisoAbortado);
// Copies the file into the destination under its name. A file of that name already there is
// never replaced: the copy then fails like any other, with the screen's message.
bool CopieParaDestinoExportacao(const QString& arquivo, const QString& destino);
