#include "data/modelo_banco_novo.h"

#include "common/arquivo_substituto.h"
#include "common/descritor.h"

#include <QCryptographicHash>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    Descritor copia;
    if (!copia.abra(destino, O_WRONLY | O_CREAT | O_EXCL, info.st_mode & 0777)) return false;
    // Synced whatever the model's writes: never less on the disk than the engine's own creation.
    const bool ok = copia.escreva(bytes) && ::fsync(copia.fd()) == 0 && SincronizePastaDoArquivo(destino);
    copia.feche();
    if (!ok) QFile::remove(destino);
    return ok;
}
