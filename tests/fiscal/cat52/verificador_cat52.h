#pragma once
// A checker of fiscal-memory/MFD files (records E00 to E21 of Ato COTEPE/ICMS 17/04) of our own,
// written from the published layout, not from any writer: every record at its width, the numeric
// fields digits only, dates and times valid, the fixed markers in place, the records in type order,
// the printer's identification the same on every record, coupon items and payments under a coupon,
// the coupon amounts adding up, and an EAD record (if any) last.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace verificador_cat52 {

struct Campo {
    int largura;
    enum Tipo { Texto, Numero, Data, Hora } tipo;
};

// The fields of a record type, the type itself first; empty for an unknown type.
const QVector<Campo>& Leiaute(const QString& tipo);

// The width of a record type's line; 0 for an unknown type.
int Largura(const QString& tipo);

// Field `numero` (counted from 1, as in the published tables) of a record line; empty when the
// line is too short or the type unknown.
QString Valor(const QString& linha, int numero);

// The problems found, one text each; empty for a file that passes. The bytes are the file as
// written (Windows-1252, lines ended by CR LF).
QStringList Confira(const QByteArray& conteudo);
QStringList ConfiraArquivo(const QString& caminho);

// The lines of a file (EAD record included), decoded one byte per character.
QStringList Linhas(const QByteArray& conteudo);

// How many lines of each record type the file holds.
QMap<QString, int> ContePorTipo(const QByteArray& conteudo);

}  // namespace verificador_cat52
