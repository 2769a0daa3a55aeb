#include "common/caminhos.h"

#include <QDir>
#include <QFileInfo>

QString comBarra(const QString& pasta) {
    QString p = pasta;
    p.replace('\\', '/');
    if (!p.isEmpty() && !p.endsWith('/')) p += '/';
    return QDir::toNativeSeparators(p);
}

QString caminho(const QString& pasta, const QString& nome) {
    QString n = nome;
    n.replace('\\', '/');
    while (n.startsWith('/')) n.remove(0, 1);
    return QDir::toNativeSeparators(comBarra(pasta).replace('\\', '/') + n);
}

QString encontreArquivo(const QString& pasta, const QString& nome) {
    const QString exato = caminho(pasta, nome);
    if (QFileInfo::exists(exato)) return exato;
    // Walk the parts, matching each one without regard to case.
    QString atual = comBarra(pasta);
    QString n = nome;
    n.replace('\\', '/');
    const QStringList partes = n.split('/', Qt::SkipEmptyParts);
    for (int i = 0; i < partes.size(); ++i) {
        QDir dir(atual.isEmpty() ? QStringLiteral(".") : atual);
        QString achado;
        const QStringList entradas =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& e : entradas) {
            if (e.compare(partes[i], Qt::CaseInsensitive) == 0) { achado = e; break; }
        }
        if (achado.isEmpty()) return exato;
        atual = i + 1 < partes.size() ? comBarra(atual + achado) : atual + achado;
    }
    return QDir::toNativeSeparators(atual);
}

QString encontreArquivo(const QString& arquivo) {
    if (QFileInfo::exists(arquivo)) return arquivo;
    const QFileInfo info(arquivo);
    const QString achado = encontreArquivo(info.path(), info.fileName());
    return QFileInfo::exists(achado) ? achado : arquivo;
}
