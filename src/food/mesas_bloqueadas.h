#pragma once
// The tables and comandas the back office blocked for sales (MESA_COMANDA_RESTRICAO of the server
// database, the station's company only): held as "hall - number" texts, loaded by the main thread
// and read by the microterminals' threads too.
#include <QString>
#include <QStringList>

// Fills the list again, when the station's mode asks for it (the PDV server, or a pre-sale food
// till); false when the table could not be read (the list is then left empty).
bool CarregueRestricoesMesaComanda();
QStringList MesasComandasBloqueadas();
void DefinaMesasComandasBloqueadas(QStringList lista);

// Whether the account of that hall (decimal text) and identification is blocked. Outside the PDV
// server the check runs only on a pre-sale food till, and a blocked one is told to the operator
// when `avisar` (a thread without a screen passes false and tells it its own way).
bool MesaComandaBloqueada(const QString& sessao, const QString& identificacao, bool avisar = true);
