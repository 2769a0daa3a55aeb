#pragma once
// The bytes of a text file as the program writes it: Windows-1252 lines, each ended by CR LF.
#include "common/codec.h"

#include <QByteArray>
#include <QStringList>

inline QByteArray linhasCRLF(const QStringList& linhas) {
    QByteArray bytes;
    for (const QString& l : linhas) bytes += Codec::paraWin1252(l) + "\r\n";
    return bytes;
}
