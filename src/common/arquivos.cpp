#include "common/arquivos.h"

#include "common/arquivo_substituto.h"

#include "common/caminhos.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/processos.h"
#include "common/relogio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr int TentativasArquivo = 21;
constexpr int PausaTentativaMs = 200;

PausaEntreTentativas& pausaInstalada() {
    static PausaEntreTentativas pausa;
    return pausa;
}

// Tries up to 21 times, pausing between tries; true as soon as one try works.
bool tenteComPausas(const std::function<bool()>& tentativa) {
    for (int vez = 1;; ++vez) {
        if (tentativa()) return true;
        if (vez == TentativasArquivo) return false;
        AguardeEntreTentativas(PausaTentativaMs);
    }
}

bool travaRecusada(int erro) { return erro == EAGAIN || erro == EACCES; }

// A lock over the whole file for this open; the kind the open allows (an exclusive lock needs
// write access). False, with errno set, when the lock could not be placed.
bool trave(int descritor, bool exclusiva) {
    struct flock trava {};
    const int acesso = ::fcntl(descritor, F_GETFL) & O_ACCMODE;
    if (acesso == O_WRONLY) exclusiva = true;
    if (acesso == O_RDONLY) exclusiva = false;
    trava.l_type = exclusiva ? F_WRLCK : F_RDLCK;
    trava.l_whence = SEEK_SET;
    return ::fcntl(descritor, F_OFD_SETLK, &trava) == 0;
}

// Opens the file and locks it for this open alone, as a delete or a rename on Windows finds the
// file: -1 and EmUso when another open holds a lock on it; -1 when it cannot be opened at all
// (nothing then to lock); else the open, to be closed once the change is made.
int abraParaMudar(const QByteArray& nome, bool& emUso) {
    emUso = false;
    int fd = ::open(nome.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) fd = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    // A file system that keeps no locks cannot say; the change goes on as it always did.
    if (!trave(fd, true) && travaRecusada(errno)) {
        ::close(fd);
        emUso = true;
        return -1;
    }
    return fd;
}

QString comBarrasNormais(const QString& caminho) {
    QString c = caminho;
    c.replace('\\', '/');
    return c;
}

thread_local int ioResultPendente = 0;

}  // namespace

QString IncluaBarraFinal(const QString& caminho) {
    if (caminho.isEmpty() || caminho == "\\" || caminho == "/") return {};
    return comBarra(caminho);
}

QString ReturnPastaAtual() { return IncluaBarraFinal(QDir::currentPath()); }

QString ReturnPastaWindows() {
    return IncluaBarraFinal(caminho(frmMain().PastaPrograma, QStringLiteral("WINDOWS")));
}

QString ReturnPastaSistema() {
    return IncluaBarraFinal(caminho(ReturnPastaWindows(), QStringLiteral("SYSTEM32")));
}

QString ReturnPastaArquivo(const QString& caminho) {
    if (!caminho.contains('.')) return IncluaBarraFinal(caminho);
    const qsizetype barra = qMax(caminho.lastIndexOf('/'), caminho.lastIndexOf('\\'));
    return IncluaBarraFinal(caminho.left(barra + 1));
}

bool PastaExiste(const QString& caminho) {
    const QString pasta = IncluaBarraFinal(caminho);
    return !pasta.isEmpty() && QFileInfo(encontreArquivo(pasta)).isDir();
}

int CriePasta(const QString& caminho) {
    const QString pasta = IncluaBarraFinal(caminho);
    if (pasta.isEmpty()) return -1;
    const QString achada = encontreArquivo(pasta);
    if (QFileInfo(achada).isDir()) return 2;
    QDir().mkdir(achada);
    return QFileInfo(achada).isDir() ? 0 : -1;
}

bool CriePastas(const QString& caminho) {
    QString p = comBarrasNormais(caminho.trimmed());
    if (p.isEmpty()) return false;
    if (!p.endsWith('/')) p += '/';
    p.chop(1);
    if (p.indexOf(QStringLiteral("//"), 1) >= 0) return false;
    const bool rede = p.startsWith(QStringLiteral("//"));
    if (rede) p.remove(0, 2);
    if (p.count(':') > 1) return false;
    for (QChar c : p) {
        if (QStringLiteral("*?\"<>|").contains(c)) return false;
    }
    const QStringList partes = p.split('/');
    // The first folder: the root, the first part, or for a network path machine and share.
    QString atual;
    qsizetype proxima = 1;
    if (rede) {
        atual = "//" + partes[0] + '/';
        if (partes.size() > 1) {
            atual += partes[1] + '/';
            proxima = 2;
        }
    } else {
        atual = partes[0] + '/';
    }
    for (qsizetype i = proxima;; ++i) {
        if (!QFileInfo(atual).isDir()) {
            atual = encontreArquivo(atual);
            if (!QFileInfo(atual).isDir() && !QDir().mkdir(atual)) return false;
        }
        if (i >= partes.size()) return true;
        atual = comBarrasNormais(atual) + partes[i] + '/';
    }
}

bool NomeArquivoValido(const QString& nome) {
    const QString n = nome.trimmed();
    if (n.isEmpty()) return false;
    for (QChar c : n) {
        if (QStringLiteral("\\/?\":*><|").contains(c)) return false;
    }
    return true;
}

bool UnidadeDisponivel(QChar letra) {
    // Drive C is the root file system; there is no other drive letter here. It is asked for its
    // free space through the root folder itself: a chroot or a container may list no mount for
    // it.
    if (letra.toUpper() != u'C') return false;
    struct statvfs espaco {};
    return ::statvfs("/", &espaco) == 0;
}

bool ArquivoDisponivel(const QString& arquivo) {
    const QString achado = encontreArquivo(arquivo);
    const QFileInfo info(achado);
    if (!info.exists()) return true;
    if (info.isDir()) return false;
    const int fd = ::open(QFile::encodeName(achado).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    // Busy while another open holds a lock of the kind the program's locks use (network locks,
    // copies in progress). Only asking: nothing is placed. A file system without locks cannot
    // say.
    struct flock trava {};
    trava.l_type = F_WRLCK;
    trava.l_whence = SEEK_SET;
    const bool livre = ::fcntl(fd, F_OFD_GETLK, &trava) != 0 || trava.l_type == F_UNLCK;
    struct stat st {};
    const bool dataLida = ::fstat(fd, &st) == 0;
    ::close(fd);
    return livre && dataLida;
}

namespace {

// Whether a process other than this one has the file of that device and inode open, by its
// descriptors in /proc (this machine's processes only).
bool abertoPorOutroProcesso(dev_t dispositivo, ino_t inode) {
    const pid_t eu = ::getpid();
    DIR* processos = ::opendir("/proc");
    if (!processos) return false;
    bool aberto = false;
    while (!aberto) {
        const dirent* p = ::readdir(processos);
        if (!p) break;
        char* fim = nullptr;
        const long pid = std::strtol(p->d_name, &fim, 10);
        if (pid <= 0 || *fim != '\0' || pid == eu) continue;
        const QByteArray pasta = QByteArray("/proc/") + p->d_name + "/fd";
        DIR* descritores = ::opendir(pasta.constData());
        if (!descritores) continue;
        while (const dirent* d = ::readdir(descritores)) {
            if (d->d_name[0] == '.') continue;
            struct stat st {};
            if (::stat((pasta + '/' + d->d_name).constData(), &st) == 0 && st.st_dev == dispositivo && st.st_ino == inode) {
                aberto = true;
                break;
            }
        }
        ::closedir(descritores);
    }
    ::closedir(processos);
    return aberto;
}

// Whether this process has the file open through another descriptor than fd.
bool abertoPorEsteProcesso(int fd, dev_t dispositivo, ino_t inode) {
    DIR* descritores = ::opendir("/proc/self/fd");
    if (!descritores) return true;
    bool aberto = false;
    while (const dirent* d = ::readdir(descritores)) {
        if (d->d_name[0] == '.' || std::atoi(d->d_name) == fd || std::atoi(d->d_name) == ::dirfd(descritores)) continue;
        struct stat st {};
        if (::stat((QByteArray("/proc/self/fd/") + d->d_name).constData(), &st) == 0 && st.st_dev == dispositivo &&
            st.st_ino == inode) {
            aberto = true;
            break;
        }
    }
    ::closedir(descritores);
    return aberto;
}

}  // namespace

bool ArquivoLiberadoPeloEscritor(const QString& arquivo) {
    if (!ArquivoDisponivel(arquivo)) return false;
    const QString achado = encontreArquivo(arquivo);
    const int fd = ::open(QFile::encodeName(achado).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    // A write lease is granted only while no other descriptor has the file open. Its break, should
    // the writer open the file in the instant it is held, is told by SIGURG, whose default is to be
    // ignored; it is let go at once.
    ::fcntl(fd, F_SETSIG, SIGURG);
    bool livre;
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        livre = true;
    } else if (errno == EAGAIN && !abertoPorEsteProcesso(fd, st.st_dev, st.st_ino)) {
        livre = false;
    } else {
        // Open here too, or no leases on this file (another owner, a network file system): the
        // other processes of this machine are looked at one by one.
        livre = !abertoPorOutroProcesso(st.st_dev, st.st_ino);
    }
    ::close(fd);
    return livre;
}

QDateTime ReturnDataArquivo(const QString& arquivo) {
    QFile f(encontreArquivo(arquivo));
    if (!f.open(QIODevice::ReadOnly)) return QDateTime(relogio().agora().date(), QTime(0, 0));
    return f.fileTime(QFileDevice::FileModificationTime).toLocalTime();
}

QString ReturnDataHoraArquivo(const QString& arquivo) {
    QFile f(encontreArquivo(arquivo));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.fileTime(QFileDevice::FileModificationTime)
        .toLocalTime()
        .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

qint64 ReturnTamanhoArquivo(const QString& arquivo) {
    const QFileInfo info(encontreArquivo(arquivo));
    return info.exists() && !info.isDir() ? info.size() : 0;
}

qint64 TamanhoArquivoBytes(const QString& arquivo) {
    QFile f(encontreArquivo(arquivo));
    return f.open(QIODevice::ReadOnly) ? f.size() : 0;
}

bool DefinaAtributosArquivo(const QString& arquivo, bool somenteLeitura, bool sistema, bool oculto) {
    const QString achado = encontreArquivo(arquivo);
    const QByteArray nome = QFile::encodeName(achado);
    struct stat st {};
    if (::stat(nome.constData(), &st) != 0) return false;
    constexpr mode_t escrita = S_IWUSR | S_IWGRP | S_IWOTH;
    const mode_t antes = st.st_mode & 07777;
    mode_t depois = antes;
    if (somenteLeitura) depois &= ~escrita;
    else if (!(depois & escrita)) depois |= S_IWUSR;
    if (depois != antes && ::chmod(nome.constData(), depois) != 0) return false;
    if (::stat(nome.constData(), &st) != 0) return false;
    const bool leitura = !(st.st_mode & escrita);
    return leitura == somenteLeitura && !sistema &&
           oculto == QFileInfo(achado).fileName().startsWith('.');
}

bool RenomeieArquivo(const QString& antigo, const QString& novo) {
    const QString origem = encontreArquivo(antigo);
    if (!QFileInfo::exists(origem)) return false;
    return tenteComPausas([&] {
        QString destino = encontreArquivo(novo);
        if (QFileInfo::exists(destino)) {
            if (!mesmoArquivo(origem, destino)) return false;
            destino = comBarrasNormais(novo);  // the same file: only the case changes
        }
        return RenomeieSeLivre(origem, destino);
    });
}

bool ApagueArquivo(const QString& arquivo) {
    const QString alvo = encontreArquivo(arquivo);
    if (!QFileInfo::exists(alvo)) return false;
    return tenteComPausas([&] { return ApagueSeLivre(alvo); });
}

bool ApagueSeLivre(const QString& arquivo) {
    const QByteArray nome = QFile::encodeName(arquivo);
    bool emUso = false;
    const int fd = abraParaMudar(nome, emUso);
    if (emUso) return false;
    // Removed while this open still holds the lock, so that a till that opened the old file
    // meanwhile finds, once it has the lock, that the name now leads elsewhere.
    const bool removido = ::unlink(nome.constData()) == 0;
    if (fd >= 0) ::close(fd);
    return removido;
}

bool RenomeieSeLivre(const QString& origem, const QString& destino) {
    const QByteArray nome = QFile::encodeName(origem);
    bool emUso = false;
    const int fd = abraParaMudar(nome, emUso);
    if (emUso) return false;
    const bool movido = QFile::rename(origem, destino);
    if (fd >= 0) ::close(fd);
    return movido;
}

QString NomeComSufixoLivre(const QString& arquivo) {
    const QString origem = encontreArquivo(arquivo);
    for (int n = 1; n <= 9999; ++n) {
        const QString novo = origem + '_' + QStringLiteral("%1").arg(n, 4, 10, QChar('0'));
        if (!QFileInfo::exists(encontreArquivo(novo))) return novo;
    }
    return {};
}

bool RenomeieComSufixoLivre(const QString& arquivo) {
    const QString origem = encontreArquivo(arquivo);
    if (!QFileInfo::exists(origem)) return false;
    const QString novo = NomeComSufixoLivre(origem);
    return !novo.isEmpty() && RenomeieArquivo(origem, novo);
}

void instalePausaEntreTentativas(PausaEntreTentativas pausa) {
    pausaInstalada() = std::move(pausa);
}

void AguardeEntreTentativas(int milissegundos) {
    if (pausaInstalada()) {
        pausaInstalada()(milissegundos);
    } else if (QCoreApplication::instance() &&
               QThread::currentThread() == QCoreApplication::instance()->thread()) {
        AguardeMilissegundos(milissegundos);
    } else {
        // A worker thread has no window to keep alive.
        QThread::msleep(static_cast<unsigned long>(qMax(milissegundos, 0)));
    }
}

void tomeTravaCompartilhada(int descritor) {
    if (descritor >= 0) trave(descritor, false);
}

bool TomeTravaExclusiva(int descritor) {
    return descritor >= 0 && trave(descritor, true);
}

int ReturnIOResult() {
    const int codigo = ioResultPendente;
    ioResultPendente = 0;
    return codigo;
}

void DefinaIOResult(int codigo) { ioResultPendente = codigo; }

bool CrieArquivoSeAusente(const QString& arquivo, const QByteArray& conteudo) {
    if (QFileInfo::exists(arquivo)) return true;
    CriePastaSincronizada(QFileInfo(arquivo).absolutePath());
    return SubstituaArquivo(arquivo, conteudo);
}
