#pragma once
// A PDF the program wrote, shown in the desktop's viewer through the desktop's opener
// (xdg-open). When none takes it (no opener, or the opener answers that no program opens it)
// the operator is told where the file was written, so a DANFE or a report is never lost from
// sight.
#include <QString>

void AbraArquivoPDF(const QString& arquivo);

// The notice of a file no viewer took.
QString MensagemPDFNaoAberto(const QString& arquivo);

// The opener program (a name on PATH or a path); tests put another. Empty puts xdg-open back.
void instaleAbridorPDF(const QString& programa);
