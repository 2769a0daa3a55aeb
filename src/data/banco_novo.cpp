#include "data/banco_novo.h"

#include "common/arquivo_substituto.h"
#include "data/conexao.h"

#include <QFile>
#include <QMutex>
#include <QThread>

#include <cerrno>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The file's contents reach the disk.
bool sincronizeArquivo(const QString& nome) {
    int fd;
    do fd = ::open(QFile::encodeName(nome).constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    int r;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    ::close(fd);
    return r == 0;
}

bool marcado(const QString& arquivo) { return QFile::exists(MarcaBancoIncompleto(arquivo)); }

bool crieVazio(Conexao& conexao) {
    conexao.EscritaSincrona = false;
    const bool ok = conexao.crieBanco();
    conexao.EscritaSincrona = true;
    return ok;
}

// The process that makes or fills a new database holds its marker locked until the database is
// complete, so that another process finding the marker waits for the end instead of making the
// database again under it. A holder that dies takes its lock with it.
QMutex travaMarcas;
std::map<QString, int> marcasTomadas;

bool tomeMarca(const QString& arquivo, bool esperar) {
    QMutexLocker l(&travaMarcas);
    if (marcasTomadas.count(arquivo)) return true;
    int fd;
    do fd = ::open(QFile::encodeName(MarcaBancoIncompleto(arquivo)).constData(), O_RDWR | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    // A filling takes seconds; ten minutes means the holder hangs.
    for (int tentativa = 0;; ++tentativa) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            marcasTomadas[arquivo] = fd;
            return true;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || !esperar || tentativa >= 3000) break;
        QThread::msleep(200);
    }
    ::close(fd);
    return false;
}

void libereMarca(const QString& arquivo) {
    QMutexLocker l(&travaMarcas);
    const auto it = marcasTomadas.find(arquivo);
    if (it == marcasTomadas.end()) return;
    ::close(it->second);
    marcasTomadas.erase(it);
}

}  // namespace

QString MarcaBancoIncompleto(const QString& arquivo) { return arquivo + QStringLiteral(".INCOMPLETO"); }

bool CrieBancoNovo(Conexao& conexao) {
    const QString arquivo = conexao.BancoDados;
    if (QFile::exists(arquivo)) return false;
    QFile marca(MarcaBancoIncompleto(arquivo));
    if (!marca.open(QIODevice::WriteOnly) || !marca.flush() || ::fsync(marca.handle()) != 0) return false;
    marca.close();
    return tomeMarca(arquivo, false) && SincronizePastaDoArquivo(arquivo) && crieVazio(conexao);
}

bool RecrieBancoIncompleto(Conexao& conexao) {
    const QString arquivo = conexao.BancoDados;
    if (arquivo.isEmpty() || !marcado(arquivo)) return false;
    if (!tomeMarca(arquivo, false)) {
        // Another process is making or filling it: its end is awaited, then what it made is used
        // (made again only when it died before the end).
        const bool conectada = conexao.conectada();
        if (conectada && !conexao.desconecte()) return false;
        const bool tomada = tomeMarca(arquivo, true);
        if (!tomada || !marcado(arquivo)) {
            libereMarca(arquivo);
            if (conectada) conexao.conecte();
            return false;
        }
    }
    if (conexao.conectada() && !conexao.desconecte()) return false;
    if (QFile::exists(arquivo) && !QFile::remove(arquivo)) return false;
    return crieVazio(conexao);
}

bool ConcluaBancoNovo(const Conexao& conexao, QString* erro) {
    const QString arquivo = conexao.BancoDados;
    if (arquivo.isEmpty() || !marcado(arquivo)) return true;
    const auto falha = [erro](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    Conexao mudanca;
    mudanca.BancoDados = arquivo;
    mudanca.Usuario = conexao.Usuario;
    mudanca.Senha = conexao.Senha;
    if (!mudanca.conecteDefinindoEscritaSincrona(true))
        return falha(QStringLiteral("escrita síncrona não ligada: ") + mudanca.erro().texto());
    if (mudanca.escritaSincrona() != 1) return falha(QStringLiteral("escrita síncrona não confirmada pelo banco"));
    if (!mudanca.desconecte()) return falha(QStringLiteral("desconexão: ") + mudanca.erro().texto());
    // The pages the engine wrote without waiting reach the disk before the marker goes.
    if (!sincronizeArquivo(arquivo)) return falha(QStringLiteral("o arquivo não foi sincronizado no disco"));
    if (!QFile::remove(MarcaBancoIncompleto(arquivo)) || !SincronizePastaDoArquivo(arquivo))
        return falha(QStringLiteral("a marca de banco incompleto não foi removida"));
    libereMarca(arquivo);
    return true;
}
