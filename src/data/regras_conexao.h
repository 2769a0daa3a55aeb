#pragma once
// The rules a database start applies before the till uses a database: how the connection string
// is made from the settings, which engine versions are accepted and how the server's date is
// checked.
#include "common/estado.h"

#include <QString>

// The connection string for a database file under the settings' folder. A host "LOCALHOST"
// (exactly) with port 3050 is emptied in the settings; with a host the string is
// "host/port:folder+file", without one the plain path (the engine in this process). With
// hostLocalhostDepois an empty host is then set back to "LOCALHOST" in the settings.
QString MonteStringConexao(ConfigBancoDados& config, const QString& pasta, const QString& arquivo,
                           bool hostLocalhostDepois);

// The digits of the version text as one number: "2.5.9" gives 259, "" gives 0.
int NumeroVersaoFirebird(const QString& versao);
// Versions numbered 211 or less are refused.
bool VersaoFirebirdAceita(const QString& versao);
QString MensagemVersaoFirebirdRecusada(const QString& versao);

// Checks the server's date text ("DD/MM/YYYY" with any widths) and rewrites it as DD/MM/YYYY;
// false when it has no "/", is too short, has a zero part or a year before 2013.
bool ValideDataServidor(QString& data);
