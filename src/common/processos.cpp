#include "common/processos.h"

#include "common/caminhos.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <csignal>

namespace {

// A program named with a folder is another system's file: found whatever its case.
QString programaAchado(const QString& programa) {
    return programa.contains('/') || programa.contains('\\') ? encontreArquivo(programa) : programa;
}

}  // namespace

bool ExecuteComando(const QString& programa, const QStringList& argumentos) {
    if (programa.isEmpty()) return false;
    return QProcess::startDetached(programaAchado(programa), argumentos);
}

int ExecuteEAguarde(const QString& programa, const QStringList& argumentos, int limiteMs) {
    if (programa.isEmpty()) return ProcessoNaoIniciado;
    QProcess processo;
    processo.setProcessChannelMode(QProcess::ForwardedChannels);
    processo.setStandardInputFile(QProcess::nullDevice());
    processo.start(programaAchado(programa), argumentos);
    if (!processo.waitForStarted()) return ProcessoNaoIniciado;
    if (!processo.waitForFinished(qMax(limiteMs, 0))) {
        processo.kill();
        processo.waitForFinished();
        return ProcessoTempoEsgotado;
    }
    if (processo.exitStatus() != QProcess::NormalExit) return ProcessoInterrompido;
    return processo.exitCode();
}

void ProcesseMensagens() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void EncerreProcesso(QProcess& processo) {
    if (processo.state() == QProcess::NotRunning) return;
    processo.terminate();
    if (!processo.waitForFinished(3000)) {
        processo.kill();
        processo.waitForFinished(1000);
    }
}

bool ProcessoDoArquivoVivo(const QString& arquivoPid) {
    QFile pid(arquivoPid);
    if (!pid.open(QIODevice::ReadOnly)) return false;
    const qint64 n = pid.readAll().trimmed().toLongLong();
    return n > 0 && ::kill(pid_t(n), 0) == 0;
}
