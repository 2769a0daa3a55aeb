#include "dfe/spooler/transmissor_spooler.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/processos.h"
#include "common/relogio.h"
#include "dfe/spooler/config_spooler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QThread>

namespace {

class TransmissorPrograma final : public TransmissorDFe {
public:
    bool Dispare(const QStringList& argumentos) override {
        const QString programa = DFe_CaminhoTransmissor();
        if (programa.isEmpty()) return false;
        auto inicie = [programa, argumentos]() {
            auto* processo = new QProcess;
            PrepareProcessoFilho(*processo);
            processo->setWorkingDirectory(frmMain().PastaPrograma);
            processo->setProgram(programa);
            processo->setArguments(argumentos);
            processo->setStandardOutputFile(QProcess::nullDevice());
            processo->setStandardErrorFile(QProcess::nullDevice());
            QObject::connect(processo, &QProcess::finished, processo, &QObject::deleteLater);
            QObject::connect(processo, &QProcess::errorOccurred, processo, [processo](QProcess::ProcessError erro) {
                if (erro == QProcess::FailedToStart) processo->deleteLater();
            });
            processo->start();
            return processo->state() != QProcess::NotRunning || processo->waitForStarted(5000);
        };
        // The child dies with the thread that started it: a worker's starts go to the main thread.
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr || QThread::currentThread() == app->thread()) return inicie();
        QMetaObject::invokeMethod(app, [inicie]() { inicie(); }, Qt::QueuedConnection);
        return true;
    }
};

TransmissorPrograma& transmissorPrograma() {
    static TransmissorPrograma programa;
    return programa;
}

TransmissorDFe* transmissorInstalado = nullptr;

QString pastaMesLogDFe() {
    const QString pasta = caminho(caminho(frmMain().PastaLog, QStringLiteral("DFeLOG")),
                                  relogio().agora().toString(QStringLiteral("yyyy-MM")));
    return QDir().mkpath(pasta) ? pasta : QString();
}

void acrescenteLinhaLogDFe(const QString& arquivo, const QString& mensagem) {
    QFile f(arquivo);
    if (!f.open(QIODevice::Append)) return;
    const QDateTime agora = relogio().agora();
    const QLocale local;
    f.write(Codec::paraWin1252(local.toString(agora.date(), QLocale::ShortFormat) + ' ' +
                        local.toString(agora.time(), QLocale::LongFormat) + QStringLiteral(": ") + mensagem +
                        QStringLiteral("\r\n")));
}

}  // namespace

TransmissorDFe& transmissorDFe() {
    return transmissorInstalado != nullptr ? *transmissorInstalado : transmissorPrograma();
}

void instaleTransmissorDFe(TransmissorDFe* transmissor) { transmissorInstalado = transmissor; }

QString DFe_CaminhoTransmissor() {
    const QString nome = QStringLiteral("PEMUNFCe.bin");
    const QString naEstacao = encontreArquivo(frmMain().PastaPrograma, nome);
    if (QFileInfo(naEstacao).isFile()) return naEstacao;
    const QString aoLado = caminho(QCoreApplication::applicationDirPath(), nome);
    return QFileInfo(aoLado).isFile() ? aoLado : QString();
}

QString Spooler_NomeArquivoConfiguracao() {
    static QElapsedTimer relogioTicks = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Two starts in one millisecond must not share a file.
    qint64 tick = relogioTicks.msecsSinceReference();
    QString nome;
    do {
        nome = caminho(frmMain().PastaTemp, QStringLiteral("NFCe_%1.conf").arg(tick++));
    } while (QFileInfo::exists(nome));
    return nome;
}

QString Spooler_GraveConfiguracaoTransmissor(int tipo, bool layoutPosterior) {
    const ServicosSpooler& s = servicosSpooler();
    const QString texto = s.MonteConfiguracao ? s.MonteConfiguracao(tipo, layoutPosterior) : QString();
    QDir().mkpath(frmMain().PastaTemp);
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        const QString nome = Spooler_NomeArquivoConfiguracao();
        QFile f(nome);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            continue;
        const QByteArray bytes = Codec::paraWin1252(texto);
        if (f.write(bytes) != bytes.size()) {
            f.remove();
            return {};
        }
        return nome;
    }
    return {};
}

QStringList DFe_ArgumentosTransmissor(const QString& arquivoConfiguracao, int timeoutMs, const QStringList& operacao) {
    QStringList argumentos{QStringLiteral("/CONFIG:\"") + arquivoConfiguracao + '"'};
    if (timeoutMs > 0) argumentos << QStringLiteral("/TIMEOUT:%1").arg(timeoutMs);
    return argumentos + operacao;
}

QString DFe_TextoParametros(const QStringList& argumentos) { return argumentos.join(' '); }

void Spooler_GraveLogDebug(int32_t id, const QString& mensagem) {
    if (!QFileInfo::exists(encontreArquivo(frmMain().PastaPrograma, QStringLiteral("DEBUG_DFE.ON")))) return;
    const QString pasta = pastaMesLogDFe();
    if (!pasta.isEmpty()) acrescenteLinhaLogDFe(caminho(pasta, QStringLiteral("%1.DEBUG").arg(id)), mensagem);
}

void Spooler_GraveLogStatus(int32_t id, const QString& mensagem) {
    const QString pasta = pastaMesLogDFe();
    if (!pasta.isEmpty())
        acrescenteLinhaLogDFe(caminho(pasta, QStringLiteral("STATUS.DEBUG")),
                              QStringLiteral("DFe: %1 ").arg(id) + mensagem);
}
