#pragma once
// A pseudo-terminal for a device test: the program opens the device (the slave's name) as its
// serial port; the test is the device on the master side. Raw both ways. A device that "stops
// reading" simply never reads the master: the line's buffers fill and the program's writes block.
#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

class PseudoTerminal {
public:
    PseudoTerminal() {
        mestre_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (mestre_ < 0 || ::grantpt(mestre_) != 0 || ::unlockpt(mestre_) != 0) return;
        termios t{};
        ::tcgetattr(mestre_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(mestre_, TCSANOW, &t);
        dispositivo_ = QByteArray(::ptsname(mestre_));
        // A watcher on the slave side keeps the line up while the program opens and closes it,
        // and lets the test see what waits for the program without taking it.
        vigia_ = ::open(dispositivo_.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (vigia_ >= 0) {
            ::tcgetattr(vigia_, &t);
            ::cfmakeraw(&t);
            ::tcsetattr(vigia_, TCSANOW, &t);
        }
    }
    ~PseudoTerminal() {
        if (vigia_ >= 0) ::close(vigia_);
        if (mestre_ >= 0) ::close(mestre_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool valido() const { return mestre_ >= 0 && vigia_ >= 0 && !dispositivo_.isEmpty(); }
    const QByteArray& dispositivo() const { return dispositivo_; }
    int mestre() const { return mestre_; }

    // Sends to the program, all of it (blocking while the line is full).
    bool envie(const QByteArray& bytes) {
        qsizetype feito = 0;
        while (feito < bytes.size()) {
            const ssize_t n = ::write(mestre_, bytes.constData() + feito, size_t(bytes.size() - feito));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            feito += n;
        }
        return true;
    }
    // Waits until what was sent is there for the program to read.
    bool espereChegada(int ms) {
        pollfd p{vigia_, POLLIN, 0};
        return ::poll(&p, 1, ms) == 1 && (p.revents & POLLIN);
    }
    // The line is made full, as by a device that took what it could and takes no more.
    void encha() {
        const int flags = ::fcntl(vigia_, F_GETFL);
        ::fcntl(vigia_, F_SETFL, flags | O_NONBLOCK);
        const QByteArray bloco(4096, 'x');
        for (int vazio = 0; vazio < 50;) {
            if (::write(vigia_, bloco.constData(), size_t(bloco.size())) > 0) vazio = 0;
            else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // The line moves what it holds in the background: full once it takes nothing for a while.
                pollfd p{vigia_, POLLOUT, 0};
                if (::poll(&p, 1, 10) == 0) ++vazio;
            } else return;
        }
    }
    // What the program wrote, waiting up to ms for the first byte.
    QByteArray leia(int ms) {
        pollfd p{mestre_, POLLIN, 0};
        if (::poll(&p, 1, ms) != 1) return {};
        char b[4096];
        const ssize_t n = ::read(mestre_, b, sizeof b);
        return n > 0 ? QByteArray(b, n) : QByteArray();
    }

private:
    int mestre_ = -1;
    int vigia_ = -1;
    QByteArray dispositivo_;
};
