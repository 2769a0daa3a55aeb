#pragma once
// A window that folds the refreshes asked while one key is handled into one at the key's end asks
// for them by this event as well: whatever shows the screen meanwhile (a pass of the event loop,
// a box) shows it as it stands.
#include <QEvent>

QEvent::Type EventoAtualizacaoAdiada();
// The refreshes asked so far are made now: the operator is about to be asked something.
void EntregueAtualizacoesAdiadas();
