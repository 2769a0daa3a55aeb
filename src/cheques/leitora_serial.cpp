#include "cheques/leitora_serial.h"

#include "common/codec.h"
#include "printers/simulador/leitora_cmc7_simulada.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A request no line answered (a jammed cheque, a reader just switched on) is sent again.
constexpr qint64 EsperaRespostaLeitoraMs = 1000;

}  // namespace

LeitoraChequesSerial::LeitoraChequesSerial(const QString& porta) : porta_(porta) {}

LeitoraChequesSerial::~LeitoraChequesSerial() {
    if (fd_ >= 0) ::close(fd_);
}

bool LeitoraChequesSerial::abra() {
    if (fd_ >= 0) return true;
    fd_ = ::open(QFile::encodeName(porta_).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return false;
    termios t{};
    if (::tcgetattr(fd_, &t) == 0) {
        ::cfmakeraw(&t);
        ::cfsetspeed(&t, B9600);
        ::tcsetattr(fd_, TCSANOW, &t);
    }
    return true;
}

QString LeitoraChequesSerial::proximaLinha() {
    if (!abra()) return {};
    char bytes[256];
    for (;;) {
        const ssize_t n = ::read(fd_, bytes, sizeof bytes);
        if (n > 0) {
            recebidos_.append(bytes, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) break;
        // The line went away (the reader's program ended): opened again at the next poll.
        ::close(fd_);
        fd_ = -1;
        recebidos_.clear();
        return {};
    }
    for (qsizetype fim; (fim = recebidos_.indexOf('\r')) >= 0 || (fim = recebidos_.indexOf('\n')) >= 0;) {
        const QString linha = Codec::deWin1252(recebidos_.left(fim)).trimmed();
        recebidos_.remove(0, fim + 1);
        pedido_.invalidate();
        if (!linha.isEmpty()) return linha;
    }
    if (!pedido_.isValid() || pedido_.elapsed() > EsperaRespostaLeitoraMs) {
        const char enq = EnqLeitoraCMC7;
        if (::write(fd_, &enq, 1) == 1) pedido_.start();
    }
    return {};
}
