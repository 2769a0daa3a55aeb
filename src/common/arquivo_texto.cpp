#include "common/arquivo_texto.h"

#include "common/codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool anexeLinhas(const QString& arquivo, const QStringList& linhas) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    QByteArray bytes;
    for (const QString& l : linhas) {
        bytes += Codec::paraWin1252(l);
        bytes += "\r\n";
    }
    return f.write(bytes) == bytes.size() && f.flush();
}
