#pragma once
// Settings files of 256-byte records, one "KEY=value" line each (SYSTEM.INI and a few small
// files), read and written one key at a time straight on the file.
//
// A record: byte 0 the line's length (0 to 255), then the line's Windows-1252 bytes; the rest
// of the record is not significant. A line holding ";" anywhere is a comment and a line without
// "=" is ignored. The key is compared in capitals as a prefix of the line ("PATH" also matches
// PATHX=..., whichever comes first) and written in capitals.
#include <QString>

inline constexpr int TamanhoRegistroConfig = 256;

// The text after the first "=" of the first line that matches the key; empty when the file
// cannot be opened or no line matches. The file is found whatever the case of its name.
QString LeiaConfigArquivo(const QString& arquivo, const QString& chave);
// The same reading, telling apart what the short form gives as empty: a file that holds no such
// key, a file that is not there, and one that could not be read up to the key (it does not open,
// a read fails, or its last record is cut before the key was found). valor only on Lido.
enum class LeituraConfig { Lido, SemChave, SemArquivo, Falhou };
LeituraConfig LeiaConfigArquivo(const QString& arquivo, const QString& chave, QString& valor);
// Rewrites the key's first line in place, or appends the line ";<comentario>" (when the comment
// is not empty) and the key's line; a missing file is created. False when it could not write.
bool GraveConfigArquivo(const QString& arquivo, const QString& comentario, const QString& chave,
                        const QString& valor);
