#pragma once
// JSON answers of partner services, read without a general parser: an answer becomes nested
// delimited records, one level per delimiter byte (254 - level, so the whole answer is a "þ"
// record), and values are then looked up by key, level by level. Keys are the JSON names in
// double quotes and in capitals; values stand as the JSON text wrote them (escapes included).
//
//   QStringList resposta = ConvertaJSON(texto);
//   QStringList membros;
//   SepareCamposNivel(resposta.join("\r\n"), membros);
//   QString cpf;
//   LeiaChaveJSON("cpf", membros, cpf);
#include <QString>
#include <QStringList>

// The answer as nested records (its lines joined with CR LF give the top record). Raises
// ErroSistema, prefixed "Falha ao converter JSON para o formato Pemu Sistemas: ", on failure.
QStringList ConvertaJSON(const QString& json);
// The older rules, kept for the partners whose answers were written for them. False, with
// "Erro ao ler retorno do servidor!" as the list's only text, when the text yields no line.
bool ConvertaJSONRetornoServidor(const QString& json, QStringList& lista);

// The record's fields, split by its own first character. Always true.
bool SepareCamposNivel(const QString& registro, QStringList& lista);
void SepareCamposNivelLista(const QString& registro, QStringList& lista);

// Keys compare trimmed, in capitals and in double quotes: "id", " ID " and "\"ID\"" are one key.
// indice is -1 when the key is missing; false when a record splits into no field at all.
bool ProcureChaveJSON(const QString& chave, const QStringList& registros, int& indice);
// -1 when missing; raises ErroSistema when a record splits into no field.
int ReturnIndiceChaveJSON(const QString& chave, const QStringList& registros);
// The record's value, trimmed, without its enclosing double quotes and a trailing ",".
bool LeiaValorRegistroJSON(const QString& registro, QString& valor);
// Raises ErroSistema when the key is missing.
void LeiaChaveJSON(const QString& chave, const QStringList& registros, QString& valor);
// Empty when the key is missing.
void LeiaChaveJSONOpcional(const QString& chave, const QStringList& registros, QString& valor);

// The text as a JSON string value; "null" when it is empty or blank.
QString ValorJSON(const QString& texto);
