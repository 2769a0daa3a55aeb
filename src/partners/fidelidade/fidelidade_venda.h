#pragma once
// The loyalty step at the end of a sale, for the station's loyalty network: the CRM networks
// (2000 to 2999) identify the customer at the CRM server; the others take the customer's card
// in the loyalty sale dialog and write the transaction file for the loyalty exchange.
#include <QString>
#include <QStringList>

#include <cstdint>

// True when the operator registered the transaction; the receipt lines to print then in linhas.
// `segundos`: the dialog closes by itself after them (0: never); `cartaoBomba`: the card that came
// with the fueling.
bool ExecuteFidelidadeVenda(int32_t chaveCupom, QStringList& linhas, int segundos, const QString& cartaoBomba);
