#include "printers/dispositivo_pty.h"

#include "common/caminhos.h"
#include "common/processos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

std::unique_ptr<QProcess> InicieDispositivoPty(const QStringList& argumentos, const QString& link,
                                               const QString& programa, bool* ausente) {
    const QString executavel = !programa.isEmpty() ? programa : caminho(QCoreApplication::applicationDirPath(), "pdv-ecf");
    if (ausente) *ausente = !QFileInfo::exists(executavel);
    if (!QFileInfo::exists(executavel)) return nullptr;
    auto p = std::make_unique<QProcess>();
    PrepareProcessoFilho(*p);
    p->setProgram(executavel);
    p->setArguments(argumentos);
    p->start();
    if (!p->waitForStarted(5000)) return nullptr;
    QElapsedTimer espera;
    espera.start();
    while (!QFileInfo::exists(link)) {
        if (espera.elapsed() > 5000 || p->state() == QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(1000);
            return nullptr;
        }
        QThread::msleep(5);
    }
    return p;
}
