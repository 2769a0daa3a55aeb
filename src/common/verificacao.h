#pragma once
// Check codes, digests and scramblers: how the till notices that one of its files, records or
// messages was changed outside the program, and how it keeps passwords and some settings values
// out of plain sight. Texts are taken as their Windows-1252 bytes. The weightings, shifts and
// tables inside live in common/verificacao_constantes.h and never change.
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>

// Check texts: a decimal number without leading zeros, "0" for an empty text. Each kind of file
// or message has its own pair of parameters; 0 or less counts as 1 (first) and 2 (second).
QString ReturnCodigoControle(const QString& texto, int p1, int p2);
// The older form, still accepted when protected lists are read.
QString ReturnCodigoControleAntigo(const QString& texto, int p1, int p2);

// The check value of records: at most seven digits from the check text of the text in capitals;
// 0 for an empty text.
int32_t ReturnCodigoNumericoTexto(const QString& texto);
// The same of a text already in its Windows-1252 bytes (a record's fields as they are stored).
int32_t ReturnCodigoNumericoBytes(QByteArrayView bytes);
// A code of exactly `digitos` digits (1 to 8; 0 or less counts as 1, more than 8 as 8); that many
// zeros for an empty text. Vouchers, cheque consultations, fleet identifications.
QString ReturnCodigoVerificador(const QString& texto, int digitos);
// A non-negative 32-bit number from the text in capitals and its length; 1 for an empty text.
int32_t ReturnHashTexto(const QString& texto);
// The older stored form of employee passwords: a non-negative number (at most ten digits) from
// the first ten characters of the password without trailing blanks; 0 for an empty password.
int32_t ReturnCodigoSenha(const QString& senha);
// The stored form of passwords and the check field of export lines: ten digits and capital
// letters computed over the text with every `ignorado` character left out.
QString ReturnHashSenha(const QString& texto, QChar ignorado, int32_t divisor);
// Codes built at run time from the MD5 of the text through the program's own substitutions:
// the check of loyalty-partner transactions and the distributor's totalizer authorisation.
QString DeriveCodigoParceiroFidelidade(const QString& texto);
QString DeriveCodigoEncerranteVarnel(const QString& texto);

// Sum of position (from 1) times character code; 0 for an empty text. The plate index key.
int64_t ReturnSomaPonderada(const QString& texto);
// MD5 of the text's bytes as 32 lower-case hexadecimal digits; empty for an empty text.
QString MD5Texto(const QString& texto);

// Character codes: every character as its three-digit code ("AB" gives 065066) and back.
QString TextoToCodigos(const QString& texto);
QString CodigosToTexto(const QString& digitos);
// Letters "A" to "Z" and "a" to "z" kept, every other character as its three-digit code.
QString TextoToCodigosExcetoLetras(const QString& texto);

// Per-character scrambler: digits stay digits, capitals capitals and small letters small ones,
// each moved along its own range by an amount that follows the width and the position; other
// characters stay as they are. Same length; empty stays empty.
QString EmbaralheTexto(const QString& texto, int largura);
QString DesembaralheTexto(const QString& texto, int largura);
// The text scrambled with the fixed width, followed by five check characters.
QString EmbaralheTextoComControle(const QString& texto);
// The long form, decimal digits only: three digits for each of a few random letters, three per
// character of the scrambled text, then two check parts of five digits. The width is not used.
QString EmbaralheTextoComControleLargo(const QString& texto, int largura);
// Undoes the long form (the width is not used). False and an empty text when a check part fails.
bool DesembaralheTextoComControle(const QString& embaralhado, int largura, QString& texto);

// Line cipher: every line becomes one line of digits mixed with random digits, padded with
// random digits up to a non-zero width. False, after telling the operator, at a line whose
// coded form would pass 9999 characters; the target then holds the lines done so far.
bool CriptografeLinhas(const QStringList& origem, QStringList& destino, int largura);
// Turns such lines back. False at the first line that is not one of them.
bool DescriptografeLinhas(const QStringList& origem, QStringList& destino);
