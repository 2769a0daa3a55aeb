#pragma once
// The turnstile integration: a customer with an open tab cannot leave. The PDV server's pass
// writes a lock event ("C") for each tab that has items and a release event ("L") once the tab
// is no longer open, into the turnstile system's folder, and keeps the state in
// CATRACA_BLOQUEADA (0 nothing sent, 1 lock sent, 9 release sent, final).
#include <QString>

#include <functional>

// The event file "PEMU_<prefix><identification>_<C|L>.XML", written as ".TMP" and renamed, so the
// turnstile never reads half a file; any earlier event of the tab is removed first.
bool PosteEventoCatraca(const QString& identificacao, bool bloquear);

// One pass over the tabs opened in the last six hours; with forcar every open tab already
// locked is sent its lock again. linha receives each event posted (the server form's grid).
void VerifiqueCatracaFichas(bool forcar,
                            const std::function<void(const QString& identificacao, bool bloquear, bool ok)>& linha = {});

// "(" + the model's name + ") " + the text, to the log "CATRACA"; always true.
bool GraveLogCatraca(int modelo, const QString& texto);
