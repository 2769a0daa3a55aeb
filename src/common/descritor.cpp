#include "common/descritor.h"

#include <QFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool Descritor::abra(const QString& arquivo, int flags, unsigned modo) {
    feche();
    const QByteArray nome = QFile::encodeName(arquivo);
    do fd_ = ::open(nome.constData(), flags | O_CLOEXEC, mode_t(modo));
    while (fd_ < 0 && errno == EINTR);
    return fd_ >= 0;
}

void Descritor::adote(int fd) {
    if (fd == fd_) return;
    feche();
    fd_ = fd;
}

int Descritor::solte() { return std::exchange(fd_, -1); }

void Descritor::feche() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool Descritor::escreva(QByteArrayView bytes) const {
    qsizetype feito = 0;
    while (feito < bytes.size()) {
        const ssize_t r = ::write(fd_, bytes.data() + feito, size_t(bytes.size() - feito));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        feito += r;
    }
    return true;
}

bool Descritor::EscrevaTudoEm(int fd, qint64 onde, QByteArrayView bytes) {
    qsizetype feito = 0;
    while (feito < bytes.size()) {
        const ssize_t r = ::pwrite(fd, bytes.data() + feito, size_t(bytes.size() - feito), off_t(onde + feito));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        feito += r;
    }
    return true;
}

bool Descritor::mesmoArquivo(const QString& arquivo) const {
    struct stat aqui {}, la {};
    return fd_ >= 0 && ::fstat(fd_, &aqui) == 0 && ::stat(QFile::encodeName(arquivo).constData(), &la) == 0 &&
           aqui.st_ino == la.st_ino && aqui.st_dev == la.st_dev;
}
