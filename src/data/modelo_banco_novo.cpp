#include "data/modelo_banco_novo.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool escrevaTudo(int fd, const char* dados, qsizetype tamanho) {
    while (tamanho > 0) {
        const ssize_t n = ::write(fd, dados, size_t(tamanho));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        dados += n;
        tamanho -= n;
    }
    return true;
}

bool sincronizePasta(const QString& arquivo) {
    const int fd = ::open(QFile::encodeName(QFileInfo(arquivo).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

QString PastaModelosBancoNovo() { return qEnvironmentVariable(VariavelModelosBancoNovo); }

QString ArquivoModeloBancoNovo(const QString& pasta, const QString& usuario, int tamanhoPagina, int escritaSincrona,
                               const QByteArray& versaoMotor) {
    // What the creation is told besides the file's name, and the engine that makes it.
    const QByteArray tipo = usuario.toUtf8() + '|' + QByteArray::number(tamanhoPagina) + '|' +
                            QByteArray::number(escritaSincrona) + "|WIN1252|3|" + versaoMotor;
    return pasta + QStringLiteral("/modelo-") +
           QString::fromLatin1(QCryptographicHash::hash(tipo, QCryptographicHash::Sha1).toHex().left(16)) +
           QStringLiteral(".fdb");
}

bool CopieModeloBancoNovo(const QString& modelo, const QString& destino) {
    QFile origem(modelo);
    if (!origem.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = origem.readAll();
    struct stat info {};
    if (bytes.isEmpty() || bytes.size() != origem.size() || ::fstat(origem.handle(), &info) != 0) return false;
    const QByteArray caminho = QFile::encodeName(destino);
    int fd;
    do fd = ::open(caminho.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    // Synced whatever the model's writes: never less on the disk than the engine's own creation.
    bool ok = escrevaTudo(fd, bytes.constData(), bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && sincronizePasta(destino);
    if (!ok) ::unlink(caminho.constData());
    return ok;
}
