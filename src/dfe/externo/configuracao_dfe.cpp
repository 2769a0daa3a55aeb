#include "dfe/externo/configuracao_dfe.h"

#include "common/estado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ValorConfiguracaoDFe(const QString& configuracao, const QString& chave) {
    const QString procurada = chave.endsWith(u'=') ? chave.chopped(1) : chave;
    for (QStringView linha : QStringView(configuracao).split(u'\n')) {
        linha = linha.trimmed();
        const qsizetype igual = linha.indexOf(u'=');
        if (igual <= 0) continue;
        if (linha.left(igual).trimmed().compare(procurada, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1).toString();
    }
    return {};
}

QString PastaEstacaoDFe() {
    const QString pasta = frmMain().PastaPrograma;
    return pasta.isEmpty() ? QDir::currentPath() : pasta;
}

QString PastaEsquemasDFe() {
    const auto temEsquema = [](const QString& pasta) {
        return QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("nfe_v4.00.xsd")));
    };
    QString base = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    if (temEsquema(base + QStringLiteral("/xsd/nfe-4.00"))) return base + QStringLiteral("/xsd/nfe-4.00");
    QDir d(base);
    for (int i = 0; i < 4 && d.cdUp(); ++i) {
        if (temEsquema(d.filePath(QStringLiteral("src/app/xsd/nfe-4.00"))))
            return d.filePath(QStringLiteral("src/app/xsd/nfe-4.00"));
    }
    return {};
}
