#include "data/banco_novo.h"

#include "data/conexao.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The file's contents, or the entries of a folder, reach the disk.
bool sincronizeCaminho(const QString& nome, bool pasta) {
    int fd;
    do fd = ::open(QFile::encodeName(nome).constData(), (pasta ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    int r;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    ::close(fd);
    return r == 0;
}

bool sincronizePasta(const QString& arquivo) { return sincronizeCaminho(QFileInfo(arquivo).absolutePath(), true); }

bool marcado(const QString& arquivo) { return QFile::exists(MarcaBancoIncompleto(arquivo)); }

bool crieVazio(Conexao& conexao) {
    conexao.EscritaSincrona = false;
    const bool ok = conexao.crieBanco();
    conexao.EscritaSincrona = true;
    return ok;
}

}  // namespace

QString MarcaBancoIncompleto(const QString& arquivo) { return arquivo + QStringLiteral(".INCOMPLETO"); }

bool CrieBancoNovo(Conexao& conexao) {
    const QString arquivo = conexao.BancoDados;
    if (QFile::exists(arquivo)) return false;
    QFile marca(MarcaBancoIncompleto(arquivo));
    if (!marca.open(QIODevice::WriteOnly) || !marca.flush() || ::fsync(marca.handle()) != 0) return false;
    marca.close();
    return sincronizePasta(arquivo) && crieVazio(conexao);
}

bool RecrieBancoIncompleto(Conexao& conexao) {
    const QString arquivo = conexao.BancoDados;
    if (arquivo.isEmpty() || !marcado(arquivo)) return false;
    if (conexao.conectada() && !conexao.desconecte()) return false;
    if (QFile::exists(arquivo) && !QFile::remove(arquivo)) return false;
    return crieVazio(conexao);
}

bool ConcluaBancoNovo(const Conexao& conexao) {
    const QString arquivo = conexao.BancoDados;
    if (arquivo.isEmpty() || !marcado(arquivo)) return true;
    Conexao mudanca;
    mudanca.BancoDados = arquivo;
    mudanca.Usuario = conexao.Usuario;
    mudanca.Senha = conexao.Senha;
    if (!mudanca.conecteDefinindoEscritaSincrona(true) || mudanca.escritaSincrona() != 1 || !mudanca.desconecte())
        return false;
    // The pages the engine wrote without waiting reach the disk before the marker goes.
    return sincronizeCaminho(arquivo, false) && QFile::remove(MarcaBancoIncompleto(arquivo)) &&
           sincronizePasta(arquivo);
}
