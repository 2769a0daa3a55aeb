#include "dfe/spooler/transmissor_spooler.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/processos.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/spooler/config_spooler.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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

int abraArquivoPosses(QString& motivo) {
    const QByteArray nome = QFile::encodeName(caminho(frmMain().PastaPrograma, QStringLiteral("TRANSMISSOR.CTL")));
    const int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) motivo = QStringLiteral("TRANSMISSOR.CTL: ") + QString::fromLocal8Bit(std::strerror(errno));
    return fd;
}

struct flock byteDoDocumento(int32_t id) {
    struct flock t {};
    t.l_type = F_WRLCK;
    t.l_whence = SEEK_SET;
    t.l_start = id;
    t.l_len = 1;
    return t;
}

}  // namespace

PosseDocumentoTransmissor::PosseDocumentoTransmissor(int32_t id) {
    descritor_ = abraArquivoPosses(motivo_);
    if (descritor_ < 0) return;
    struct flock t = byteDoDocumento(id);
    if (::fcntl(descritor_, F_OFD_SETLK, &t) == 0) {
        obtida_ = true;
        return;
    }
    motivo_ = errno == EAGAIN || errno == EACCES ? QStringLiteral("em transmissão por outra execução")
                                                 : QStringLiteral("TRANSMISSOR.CTL: ") + QString::fromLocal8Bit(std::strerror(errno));
}

PosseDocumentoTransmissor::~PosseDocumentoTransmissor() {
    if (descritor_ >= 0) ::close(descritor_);
}

bool DocumentoEmTransmissao(int32_t id) {
    QString motivo;
    const int fd = abraArquivoPosses(motivo);
    if (fd < 0) return false;
    struct flock t = byteDoDocumento(id);
    const bool emCurso = ::fcntl(fd, F_OFD_GETLK, &t) == 0 && t.l_type != F_UNLCK;
    ::close(fd);
    return emCurso;
}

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

QString Spooler_GraveConfiguracaoTransmissor(int tipo, bool layoutPosterior) {
    const ServicosSpooler& s = servicosSpooler();
    return DFe_GraveConfiguracaoTemporaria(s.MonteConfiguracao ? s.MonteConfiguracao(tipo, layoutPosterior)
                                                               : DFe_MonteConfiguracao(tipo, layoutPosterior));
}

QStringList DFe_ArgumentosTransmissor(const QString& arquivoConfiguracao, int timeoutMs, const QStringList& operacao) {
    QStringList argumentos{QStringLiteral("/CONFIG:\"") + arquivoConfiguracao + '"'};
    if (timeoutMs > 0) argumentos << QStringLiteral("/TIMEOUT:%1").arg(timeoutMs);
    return argumentos + operacao;
}

QString DFe_TextoParametros(const QStringList& argumentos) { return argumentos.join(' '); }
