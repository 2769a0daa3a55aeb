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

namespace {

// The entry of the folder named like parte ignoring case; empty when there is none.
QString entradaSemCaixa(const QString& pasta, const QString& parte) {
    QDir dir(pasta.isEmpty() ? QStringLiteral(".") : pasta);
    const QStringList entradas =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDir::Name);
    for (const QString& e : entradas) {
        if (e.compare(parte, Qt::CaseInsensitive) == 0) return e;
    }
    return {};
}

}  // namespace

QString encontreArquivo(const QString& pasta, const QString& nome) {
    const QString exato = caminho(pasta, nome);
    if (QFileInfo::exists(exato)) return exato;
    QString atual = comBarra(pasta).replace('\\', '/');
    QString n = nome;
    n.replace('\\', '/');
    const QStringList partes = n.split('/', Qt::SkipEmptyParts);
    const QString barraFinal =
        n.endsWith('/') && !partes.isEmpty() ? QStringLiteral("/") : QString();
    for (int i = 0; i < partes.size(); ++i) {
        QString parte = partes[i];
        if (parte != "." && parte != ".." && !QFileInfo::exists(atual + parte)) {
            const QString achada = entradaSemCaixa(atual, parte);
            if (achada.isEmpty()) {
                // Not there in any case: the rest stays as the caller wrote it.
                return QDir::toNativeSeparators(atual + partes.mid(i).join('/') + barraFinal);
            }
            parte = achada;
        }
        atual += parte;
        if (i + 1 < partes.size()) atual += '/';
    }
    return QDir::toNativeSeparators(atual + barraFinal);
}

QString encontreArquivo(const QString& arquivo) {
    QString a = arquivo;
    a.replace('\\', '/');
    if (a.isEmpty() || QFileInfo::exists(a)) return QDir::toNativeSeparators(a);
    if (a.startsWith('/')) return encontreArquivo(QStringLiteral("/"), a.mid(1));
    return encontreArquivo(QString(), a);
}

bool mesmoArquivo(const QString& a, const QString& b) {
    const QString ca = QFileInfo(encontreArquivo(a)).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(encontreArquivo(b)).canonicalFilePath();
}
