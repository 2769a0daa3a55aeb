#pragma once
// The 30-digit CMC-7 line printed at the foot of a cheque: field 1 (bank, agency, check digit) of
// 8 digits, field 2 (clearing code, cheque number, type) of 10, field 3 (check digit, account,
// check digit) of 12. Readers send it with "<", ">" and ":" between the fields.
#include <QString>

bool CMC7Valido(const QString& linha);
// "<" field 1 "<" field 2 ">" field 3 ":" when the text holds 30 digits; the text otherwise.
QString FormateCMC7(const QString& linha);
// Splits a valid line; the account keeps only the digits its bank uses, written with 10 digits.
// A final "?" (the reader's end mark) is allowed; any other "?" is an unreadable character.
bool DecomponhaCMC7(const QString& linha, QString& banco, QString& agencia, QString& conta,
                    QString& numeroCheque, QString& compensacao);
