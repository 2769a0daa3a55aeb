#pragma once
// Index files ordered by a text: the length-byte string at offset 0, its first letter stored in
// capitals without accent. Entries stand first by the collation rank of their first character,
// then, among the same first character, in the order of the program's sorted lists. A lookup
// looks for the first character only.
#include "data/records/arquivo_registros.h"

#include <QChar>
#include <QString>

#include <cstdint>

// The order of the program's sorted lists: 0 for equal texts, -1 when a comes first, 1 otherwise.
using ComparadorTextos = int (*)(const QString& a, const QString& b);

// Collation rank of a character: NUL 0; others in capitals without accent by the table
// (- blank ! " # $ % & ( ) * , . / : ; ? @ [ \ ] ^ _ ` { | } ~ + < = > 0..9 A..Z); a character
// the table lacks ranks 300 plus its Windows-1252 code.
uint16_t ReturnOrdemCaractere(QChar caractere);

// The order of two keys of a text-keyed file: by the rank of the first character (NUL for an
// empty key), then by compara.
int ComparaChavesTexto(const QString& a, const QString& b, ComparadorTextos compara);

// The key text of a record of tamanhoRegistro bytes.
QString ChaveTextoRegistro(const char* registro, int tamanhoRegistro);

// The first entry whose key begins with the first character of texto (after the same first-letter
// rule as the stored keys); -1 when none does, -2 when positioning fails, -3 when a read fails.
// On success the entry is in the buffer.
int32_t BusqueRegistroPorLetra(ArquivoRegistros& arquivo, const QString& texto, char* registro);

// Inserts the entry at its place: after the entries of its first character whose text sorts with
// or before its own, or before the first entry whose first character ranks higher. A missing file
// is created. Results 0, 1, 2, 4 and 5 as GraveRegistroOrdenado's, with no check and no log; a
// failure leaves the file as it was.
uint8_t GraveRegistroOrdenadoTexto(const QString& arquivo, const char* registro,
                                   int tamanhoRegistro, ComparadorTextos compara);
