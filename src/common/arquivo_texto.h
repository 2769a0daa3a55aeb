#pragma once
// Appending lines to the program's text files: Windows-1252 bytes, CR LF line ends.
#include <QString>
#include <QStringList>

// Appends the lines, creating the file (and its folder) when missing. False when it could not.
bool anexeLinhas(const QString& arquivo, const QStringList& linhas);
inline bool anexeLinha(const QString& arquivo, const QString& linha) {
    return anexeLinhas(arquivo, QStringList{linha});
}
