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
// The most taken from the line in one poll.
constexpr int EsperaLeituraMaximaBytes = 64 * 1024;

qsizetype fimDeLinha(QByteArrayView b) {
    for (qsizetype i = 0; i < b.size(); ++i)
        if (b[i] == '\r' || b[i] == '\n') return i;
    return -1;
}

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
    // A flood is taken a bounded slice per poll: the dialog stays alive while the line is dropped.
    for (int lidos = 0; lidos < EsperaLeituraMaximaBytes;) {
        const ssize_t n = ::read(fd_, bytes, sizeof bytes);
        if (n > 0) {
            lidos += int(n);
            guarde(QByteArrayView(bytes, n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Opened without blocking, an empty line answers EAGAIN; an end of file is a line hung up.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // The line went away (the reader's program ended): opened again at the next poll.
        ::close(fd_);
        fd_ = -1;
        recebidos_.clear();
        tamanhoLinha_ = 0;
        descartando_ = false;
        return {};
    }
    for (qsizetype fim; (fim = fimDeLinha(recebidos_)) >= 0;) {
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

void LeitoraChequesSerial::guarde(QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        const qsizetype fim = fimDeLinha(bytes);
        const QByteArrayView parte = fim < 0 ? bytes : bytes.first(fim + 1);
        bytes = fim < 0 ? QByteArrayView() : bytes.sliced(fim + 1);
        if (descartando_) {
            if (fim >= 0) {
                descartando_ = false;
                pedido_.invalidate();
            }
            continue;
        }
        const qsizetype tamanho = parte.size() - (fim < 0 ? 0 : 1);
        if (tamanhoLinha_ + tamanho > MaximoLinha) {
            // Longer than any cheque's line: dropped whole, up to its end.
            recebidos_.chop(tamanhoLinha_);
            tamanhoLinha_ = 0;
            if (fim < 0) descartando_ = true;
            else pedido_.invalidate();
            continue;
        }
        recebidos_.append(parte);
        tamanhoLinha_ = fim < 0 ? tamanhoLinha_ + tamanho : 0;
    }
}

void LeitoraChequesSerial::descarteEspera() {
    recebidos_.clear();
    tamanhoLinha_ = 0;
    descartando_ = false;
    pedido_.invalidate();
    if (!abra()) return;
    ::tcflush(fd_, TCIFLUSH);
    char bytes[256];
    for (int lidos = 0; lidos < EsperaLeituraMaximaBytes;) {
        const ssize_t n = ::read(fd_, bytes, sizeof bytes);
        if (n > 0) lidos += int(n);
        else if (!(n < 0 && errno == EINTR)) break;
    }
}
