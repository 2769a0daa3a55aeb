#pragma once
// A new database is filled without synchronous page writes (a new station's first start writes
// thousands of pages) and switched to synchronous writes once complete. The marker
// "<file>.INCOMPLETO", made before the database and removed only after the switch, tells a database
// that a crash left half-made: the next start makes it again from nothing rather than take it for
// a good one. Local files only: a database reached over the network is its server's to make.
#include <QString>

class Conexao;

QString MarcaBancoIncompleto(const QString& arquivo);

// The marker on the disk, then the empty database (WIN1252) without synchronous writes; the
// connection stays attached to it. False when either could not be made (a database file already
// there is never replaced).
bool CrieBancoNovo(Conexao& conexao);

// When the connection's database carries the marker (whatever is in it, or a file not made at
// all): disconnects, removes it and makes it again, empty, marker kept, attached. False when there
// was no marker or it could not be made again. While another live process makes or fills it, that
// process's end is awaited and its database kept (false; a connection that was attached is
// attached again).
bool RecrieBancoIncompleto(Conexao& conexao);

// The end of a new database's filling: synchronous writes on, its pages on the disk, then the
// marker removed. True also when there is no marker (nothing to do); on false, erro (when given)
// says which step failed and why.
bool ConcluaBancoNovo(const Conexao& conexao, QString* erro = nullptr);
