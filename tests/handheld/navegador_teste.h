#pragma once
// Debian's headless chromium posing as a terminal: the page's DOM once loaded, and with `seguir`
// once the browser also followed what the page submits itself.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

inline QString DomNavegador(const QString& perfil, const QString& agente, const QString& endereco, bool seguir) {
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    EXPECT_FALSE(chromium.isEmpty()) << "chromium (scripts/packages.txt) is not installed";
    QStringList argumentos{"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                           "--user-data-dir=" + perfil, "--user-agent=" + agente};
    if (seguir) argumentos << "--virtual-time-budget=10000";
    argumentos << "--dump-dom" << endereco;
    QProcess navegador;
    navegador.setProgram(chromium);
    navegador.setArguments(argumentos);
    QEventLoop laco;
    QObject::connect(&navegador, &QProcess::finished, &laco, &QEventLoop::quit);
    navegador.start();
    if (navegador.waitForStarted() && navegador.state() != QProcess::NotRunning) laco.exec();
    return QString::fromUtf8(navegador.readAllStandardOutput());
}
