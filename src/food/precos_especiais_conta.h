#pragma once
// The special prices of a table or comanda account: the price tables its own rules and the rules
// of the shift in use name for the moment that counts (the account's opening, or now), their items
// loaded for the sales screen, the account's own tables first: the first table that lists an item
// gives its price.
#include "registry/precos/precos_especiais.h"

#include <QString>
#include <QStringList>

// The tables of the account's rules that hold at that date (DD/MM/YYYY) and time (HH:MM[:SS]):
// keys and names, each table once; also sets the current account's kind, hall and service.
bool TabelasDaMesaComanda(const QString& identificacao, const QString& data, QStringList& nomes, QStringList& chaves,
                          const QString& hora);
// The tables of the shift's rules that hold now.
bool TabelasDoTurno(const QString& turno, QStringList& chaves, QStringList& nomes);
// The items of the tables, in priority order, as the sales screen's lists; true when any.
bool CarregueItensTabelasEspeciais(const QStringList& chaves, TabelaPrecoEspecial& tabela, bool& marcaTabelaEspecial);
// All of it for the account being loaded into the sale on that shift; false when the account is
// judged at its opening and is not open (then no special price applies at all).
bool CarreguePrecosEspeciais(const QString& identificacao, const QString& turno, TabelaPrecoEspecial& tabela,
                             bool& marcaTabelaEspecial);
