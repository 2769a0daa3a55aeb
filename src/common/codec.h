#pragma once
// The one Windows-1252 codec: every byte that leaves or enters the process passes here.
#include <QByteArray>
#include <QString>

namespace Codec {

// Characters Windows-1252 cannot hold become '?' and clear *ok.
QByteArray paraWin1252(QStringView texto, bool* ok = nullptr);
QString deWin1252(QByteArrayView bytes);
// Bytes kept as UTF-8 where older ones were kept in Windows-1252 (a document's XML): valid UTF-8 is
// read as such, anything else as Windows-1252.
QString deUtf8OuWin1252(QByteArrayView bytes);

// One character each way; deByte covers all 256 bytes (undefined ones map to U+0081 and kin).
QChar deByte(unsigned char b);
// -1 when the character has no Windows-1252 byte.
int paraByte(QChar c);

// True when every character of the text has a Windows-1252 byte.
bool representavel(QStringView texto);

}  // namespace Codec
