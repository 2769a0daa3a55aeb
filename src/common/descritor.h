#pragma once
// A file descriptor of our own, closed with its holder: plain system calls where a file object's
// checks and buffers would cost more than the write itself.

#include <QByteArrayView>
#include <QString>

class Descritor {
public:
    Descritor() = default;
    ~Descritor() { feche(); }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;

    // The file opened with the flags given (O_CLOEXEC added); false when it could not be.
    bool abra(const QString& arquivo, int flags, unsigned modo = 0666);
    bool aberto() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Takes an open descriptor (closing its own first), or gives its own away.
    void adote(int fd);
    int solte();
    void feche();
    // All the bytes at the current position (at the end when opened to append).
    bool escreva(QByteArrayView bytes) const;
    // All the bytes at the place given.
    bool escrevaEm(qint64 onde, QByteArrayView bytes) const { return EscrevaTudoEm(fd_, onde, bytes); }
    // Whether the file now under that name is the one held.
    bool mesmoArquivo(const QString& arquivo) const;

    static bool EscrevaTudoEm(int fd, qint64 onde, QByteArrayView bytes);

private:
    int fd_ = -1;
};
