#pragma once
// What a legal file of lines was when it was written first and signed afterwards (the file saved,
// then read back whole by the signer and written again with its record): a file now written with
// its record in one write must equal it byte for byte.
#include "common/arquivo_texto.h"
#include "printers/assinatura_ead.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

inline QByteArray BytesDoArquivo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Empty when either step failed (never the bytes of a right file).
inline QByteArray GravadoEDepoisAssinado(const QStringList& linhas) {
    QTemporaryDir dir;
    const QString arquivo = dir.path() + QStringLiteral("/DOIS_PASSOS.TXT");
    if (!dir.isValid() || !SaveFileFromStringList(arquivo, linhas) || !AssineArquivoEAD(arquivo)) return {};
    return BytesDoArquivo(arquivo);
}
