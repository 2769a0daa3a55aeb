#include "common/nota_no_disco.h"

#include "common/arquivo_substituto.h"
#include "common/crc32.h"
#include "common/descritor.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NotaNoDisco {

namespace {

const QByteArray Prefixo = "NOTA=";
constexpr qint64 Bloco = 4096;

int sincronize(int fd) {
    int r;
    do r = ::fdatasync(fd);
    while (r != 0 && errno == EINTR);
    return r;
}

}  // namespace

bool Grave(const QString& arquivo, const QByteArray& conteudo, int* pendente, bool* soDados) {
    QByteArray bytes = Prefixo + QByteArray::number(conteudo.size()) + ';' + QByteArray::number(CRC32(conteudo)) +
                       "\r\n" + conteudo;
    Descritor aberta;
    bool nova = false;
    if (!aberta.abra(arquivo, O_RDWR)) {
        if (errno != ENOENT || !CriePastaSincronizada(QFileInfo(arquivo).absolutePath()) ||
            !aberta.abra(arquivo, O_RDWR | O_CREAT | O_EXCL))
            return false;
        nova = true;
    }
    struct stat st {};
    if (::fstat(aberta.fd(), &st) != 0) return false;
    // Never shorter than the file: what follows is zeroed, and a rewrite stays over the same blocks.
    const qint64 tamanho = qMax(qint64(st.st_size), (bytes.size() + Bloco - 1) / Bloco * Bloco);
    bytes.append(tamanho - bytes.size(), '\0');
    if (!aberta.escrevaEm(0, bytes)) return false;
    if (pendente) {
        if (soDados) *soDados = !nova && qint64(st.st_size) == tamanho;
        ::sync_file_range(aberta.fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
        if (nova && (sincronize(aberta.fd()) != 0 || !SincronizePastaDoArquivo(arquivo))) return false;
        *pendente = aberta.solte();
        return true;
    }
    if (sincronize(aberta.fd()) != 0) return false;
    return !nova || SincronizePastaDoArquivo(arquivo);
}

bool Leia(const QString& arquivo, QByteArray& conteudo) {
    conteudo.clear();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    if (!bytes.startsWith(Prefixo)) return false;
    const qsizetype fim = bytes.indexOf("\r\n");
    if (fim < 0) return false;
    const QList<QByteArray> partes = bytes.mid(Prefixo.size(), fim - Prefixo.size()).split(';');
    if (partes.size() != 2) return false;
    bool ok1 = false, ok2 = false;
    const qint64 tamanho = partes[0].toLongLong(&ok1);
    const uint32_t crc = partes[1].toUInt(&ok2);
    if (!ok1 || !ok2 || tamanho < 0 || tamanho > bytes.size() - fim - 2) return false;
    const QByteArray dados = bytes.mid(fim + 2, tamanho);
    if (CRC32(dados) != crc) return false;
    conteudo = dados;
    return true;
}

bool Apague(const QString& arquivo) {
    Descritor aberta;
    if (!aberta.abra(arquivo, O_RDWR)) return errno == ENOENT;
    struct stat st {};
    if (::fstat(aberta.fd(), &st) != 0) return false;
    return aberta.escrevaEm(0, QByteArray(int(qMin<qint64>(st.st_size, 64)), '\0')) && sincronize(aberta.fd()) == 0;
}

}  // namespace NotaNoDisco
