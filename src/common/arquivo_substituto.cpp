#include "common/arquivo_substituto.h"

#include "common/arquivos.h"
#include "common/caminhos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int DigitosTemporario = 8;
const QString FimTemporario = QStringLiteral(".tmp~");

QString textoDoErro(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }

bool ehTemporarioDe(const QString& entrada, const QString& nome) {
    if (entrada.size() != nome.size() + 1 + DigitosTemporario + FimTemporario.size()) return false;
    if (!entrada.startsWith(nome + u'.') || !entrada.endsWith(FimTemporario)) return false;
    for (qsizetype i = nome.size() + 1; i < nome.size() + 1 + DigitosTemporario; ++i) {
        const QChar c = entrada[i];
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    }
    return true;
}

// A temporary file that no live write holds any more: its writer died before the rename.
void removaAbandonados(const QString& pasta, const QString& nome) {
    const QDir dir(pasta);
    const QStringList entradas = dir.entryList({nome + QStringLiteral(".*") + FimTemporario},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entrada : entradas) {
        if (!ehTemporarioDe(entrada, nome)) continue;
        ApagueSeLivre(dir.filePath(entrada));
    }
}

// Creates a temporary file beside the target, locked while it is written so that no other
// write takes it for abandoned. -1 and errno when none can be created.
int crieTemporario(const QString& pasta, const QString& nome, mode_t modo, QString& temporario) {
    for (int tentativa = 0; tentativa < 8; ++tentativa) {
        const quint32 sorteio = QRandomGenerator::global()->generate();
        temporario = QDir(pasta).filePath(nome + u'.' +
                                          QStringLiteral("%1").arg(sorteio, DigitosTemporario, 16,
                                                                   QChar(u'0')) +
                                          FimTemporario);
        const int fd = ::open(QFile::encodeName(temporario).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
        if (fd >= 0) {
            TomeTravaExclusiva(fd);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

}  // namespace

bool SubstituaArquivo(const QString& arquivo, const std::function<bool(QFile&)>& escreva,
                      QString* erro) {
    const QFileInfo alvo(encontreArquivo(arquivo));
    const QString pasta = alvo.absolutePath();
    const QString nome = alvo.fileName();
    const auto falha = [&](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    removaAbandonados(pasta, nome);

    struct stat atual {};
    const bool existe = ::stat(QFile::encodeName(alvo.filePath()).constData(), &atual) == 0;
    const mode_t modo = existe ? (atual.st_mode & 07777) : 0666;
    QString temporario;
    const int fd = crieTemporario(pasta, nome, modo, temporario);
    if (fd < 0) return falha(textoDoErro(errno));

    // The mode asked at creation passed through the umask; the file keeps the one it had
    // (escreva may still give it another).
    if (existe) ::fchmod(fd, modo);
    QFile saida;
    saida.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    const auto desista = [&](const QString& motivo) {
        ::unlink(QFile::encodeName(temporario).constData());
        saida.close();
        return falha(motivo);
    };
    if (!escreva(saida)) {
        return desista(saida.error() != QFileDevice::NoError ? saida.errorString()
                                                              : QStringLiteral("gravação incompleta"));
    }
    if (::fsync(fd) != 0) return desista(textoDoErro(errno));
    if (::rename(QFile::encodeName(temporario).constData(),
                 QFile::encodeName(alvo.filePath()).constData()) != 0)
        return desista(textoDoErro(errno));
    const bool assentado = SincronizePastaDoArquivo(alvo.filePath());
    const int erroPasta = errno;
    saida.close();
    return assentado || falha(QStringLiteral("a pasta não foi gravada no disco: ") + textoDoErro(erroPasta));
}

bool SubstituaArquivo(const QString& arquivo, const QByteArray& conteudo, QString* erro) {
    return SubstituaArquivo(
        arquivo, [&](QFile& f) { return f.write(conteudo) == conteudo.size(); }, erro);
}

bool SincronizePastaDoArquivo(const QString& arquivo) {
    const QByteArray pasta = QFile::encodeName(QFileInfo(arquivo).absolutePath());
    int d;
    do d = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (d < 0 && errno == EINTR);
    if (d < 0) return false;
    int r;
    do r = ::fsync(d);
    while (r != 0 && errno == EINTR);
    ::close(d);
    return r == 0;
}

bool CriePastaSincronizada(const QString& pasta) {
    const QString absoluta = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    if (QFileInfo(absoluta).isDir()) return true;
    const QString acima = QFileInfo(absoluta).absolutePath();
    if (acima != absoluta && !CriePastaSincronizada(acima)) return false;
    if (::mkdir(QFile::encodeName(absoluta).constData(), 0777) != 0 && errno != EEXIST) return false;
    return SincronizePastaDoArquivo(absoluta);
}

bool SincronizeDiscoDaPasta(const QString& pasta) {
    int d;
    do d = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (d < 0 && errno == EINTR);
    if (d < 0) return false;
    const int r = ::syncfs(d);
    ::close(d);
    return r == 0;
}

bool MovaArquivoSincronizado(const QString& de, const QString& para) {
    int fd;
    do fd = ::open(QFile::encodeName(de).constData(), O_RDWR | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    int r;
    do r = ::fdatasync(fd);
    while (r != 0 && errno == EINTR);
    ::close(fd);
    if (r != 0) return false;
    if (::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) != 0) return false;
    return SincronizePastaDoArquivo(para);
}
