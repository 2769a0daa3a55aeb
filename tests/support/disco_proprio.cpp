#include "support/disco_proprio.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// ext4's shutdown, as the kernel's own crash tests use it: the journal is not flushed, so what was
// not synced is gone at the next mount, and every call on the file system fails from now on.
#ifndef EXT4_IOC_SHUTDOWN
#define EXT4_IOC_SHUTDOWN _IOR('X', 125, uint32_t)
#endif
constexpr uint32_t SemGravarDiario = 2;  // EXT4_GOING_FLAGS_NOLOGFLUSH

QString erroSistema(const char* onde) { return QString::fromLatin1(onde) + ": " + QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

DiscoProprio::DiscoProprio(int megabytes) {
    if (::geteuid() != 0) {
        motivo_ = QStringLiteral("a file system of the test's own needs root to be mounted");
        return;
    }
    if (!raiz_.isValid()) {
        motivo_ = QStringLiteral("no temporary folder");
        return;
    }
    imagem_ = raiz_.filePath(QStringLiteral("disco.img"));
    ponto_ = raiz_.filePath(QStringLiteral("disco"));
    QDir().mkpath(ponto_);
    {
        QFile f(imagem_);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(qint64(megabytes) * 1024 * 1024)) {
            motivo_ = QStringLiteral("the disk image could not be made");
            return;
        }
    }
    QProcess mkfs;
    mkfs.setProcessChannelMode(QProcess::MergedChannels);
    mkfs.start(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), imagem_});
    if (!mkfs.waitForFinished(60000) || mkfs.exitStatus() != QProcess::NormalExit || mkfs.exitCode() != 0) {
        motivo_ = QStringLiteral("mkfs.ext4 failed: ") + QString::fromLocal8Bit(mkfs.readAll()) + mkfs.errorString();
        return;
    }
    monte();
}

DiscoProprio::~DiscoProprio() { desmonte(); }

bool DiscoProprio::monte() {
    const int controle = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (controle < 0) {
        motivo_ = erroSistema("/dev/loop-control");
        return false;
    }
    const int imagem = ::open(QFile::encodeName(imagem_).constData(), O_RDWR | O_CLOEXEC);
    // Another test may take the same free device between the ask and the bind: ask again.
    int dispositivo = -1;
    QByteArray nome;
    for (int tentativa = 0; tentativa < 50 && imagem >= 0 && dispositivo < 0; ++tentativa) {
        const int n = ::ioctl(controle, LOOP_CTL_GET_FREE);
        if (n < 0) break;
        nome = "/dev/loop" + QByteArray::number(n);
        int fd = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
        // A container's /dev may lack the node of a device the kernel just made.
        if (fd < 0 && errno == ENOENT && ::mknod(nome.constData(), S_IFBLK | 0660, makedev(7, unsigned(n))) == 0)
            fd = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) break;
        if (::ioctl(fd, LOOP_SET_FD, imagem) == 0) {
            dispositivo = fd;
        } else {
            ::close(fd);
            if (errno != EBUSY) break;
        }
    }
    const QString falhaLigacao = erroSistema("loop device");
    ::close(controle);
    if (imagem >= 0) ::close(imagem);
    if (dispositivo < 0) {
        motivo_ = falhaLigacao;
        return false;
    }
    // The device lets the image go by itself once the file system on it is gone.
    loop_info64 info{};
    info.lo_flags = LO_FLAGS_AUTOCLEAR;
    ::ioctl(dispositivo, LOOP_SET_STATUS64, &info);
    const bool ok = ::mount(nome.constData(), QFile::encodeName(ponto_).constData(), "ext4", 0, nullptr) == 0;
    if (!ok) motivo_ = erroSistema("mount");
    ::close(dispositivo);
    montado_ = ok;
    return ok;
}

void DiscoProprio::desmonte() {
    if (!montado_) return;
    // Opens left on a failed disk keep it alive until they close; the name is let go now.
    ::umount2(QFile::encodeName(ponto_).constData(), MNT_DETACH);
    montado_ = false;
}

bool DiscoProprio::somenteLeitura() {
    return montado_ &&
           ::mount(nullptr, QFile::encodeName(ponto_).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool DiscoProprio::remonte() {
    desmonte();
    return monte();
}

bool DiscoProprio::FalheDiscoDaPasta(const QString& pasta) {
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    uint32_t modo = SemGravarDiario;
    const bool ok = ::ioctl(fd, EXT4_IOC_SHUTDOWN, &modo) == 0;
    ::close(fd);
    return ok;
}
