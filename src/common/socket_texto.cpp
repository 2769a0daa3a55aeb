#include "common/socket_texto.h"

#include "common/codec.h"
#include "common/erro.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QTcpSocket>
#include <QThread>

namespace {

constexpr int TamanhoCabecalho = 9;
constexpr qint64 MaiorTexto = 999999999;  // the largest length 9 digits can carry
constexpr qint64 MaiorLeitura = 16384;
// What the socket may hold beyond what the loop has read: the rest waits in the system's own
// buffer, so a peer flooding past a frame cannot fill the process's memory.
constexpr qint64 BufferLeitura = 4 * MaiorLeitura;
constexpr int TempoOciosoPadrao = 60;

QMutex travaLimites;
LimitesTextoSocket limitesAtuais;

// Receives exactly quantidade bytes. inicioQuadro starts at the first byte of the frame and bounds
// the whole frame, header and text.
void recebaBytes(QTcpSocket& socket, qint64 quantidade, int segundos, QByteArray& bytes,
                 QElapsedTimer& inicioQuadro, const LimitesTextoSocket& limites) {
    bytes.clear();
    if (socket.readBufferSize() == 0 || socket.readBufferSize() > BufferLeitura)
        socket.setReadBufferSize(BufferLeitura);
    int pollsVazios = 0;  // a quarter of a second of idle time each
    char buffer[MaiorLeitura];
    while (bytes.size() < quantidade) {
        QCoreApplication::processEvents();
        // Bytes already received are still read after the peer has gone.
        if (socket.bytesAvailable() == 0 && socket.state() != QAbstractSocket::ConnectedState)
            throw ErroSistema(QStringLiteral("Socket desconectou"));
        if (segundos > 0 && pollsVazios >= segundos * 4)
            throw ErroSistema(QStringLiteral("Timeout ReceiveText"));
        if (inicioQuadro.isValid() && limites.prazoQuadroMs > 0
            && inicioQuadro.elapsed() >= limites.prazoQuadroMs)
            throw ErroSistema(QStringLiteral("Timeout ReceiveText"));

        const qint64 lidos = socket.read(buffer, qMin(quantidade - bytes.size(), MaiorLeitura));
        if (lidos < 0) throw ErroSistema(QStringLiteral("Socket desconectou - ReceiveBuf"));
        if (lidos > 0) {
            bytes.append(buffer, lidos);
            pollsVazios = 0;
            if (!inicioQuadro.isValid()) inicioQuadro.start();
            continue;
        }
        QElapsedTimer espera;
        espera.start();
        if (!socket.waitForReadyRead(limites.intervaloMs)
            && socket.state() == QAbstractSocket::ConnectedState) {
            // A wait that failed at once must not turn the loop into a busy one.
            const qint64 resto = limites.intervaloMs - espera.elapsed();
            if (resto > 0) QThread::msleep(static_cast<unsigned long>(resto));
        }
        ++pollsVazios;
    }
}

void recebaTexto(QTcpSocket& socket, int segundos, QString& texto) {
    const LimitesTextoSocket limites = limitesTextoSocket();
    QElapsedTimer inicioQuadro;
    QByteArray cabecalho;
    recebaBytes(socket, TamanhoCabecalho, segundos, cabecalho, inicioQuadro, limites);
    for (char c : cabecalho)
        if (c < '0' || c > '9') {
            // No frame can be found again in a stream out of step: the conversation ends here.
            socket.abort();
            throw ErroConversaoInteiro(Codec::deWin1252(cabecalho));
        }
    const qint64 tamanho = cabecalho.toLongLong();
    if (tamanho > limites.tamanhoMaximo) {
        // The rest of this frame will never be read: the conversation ends here.
        socket.abort();
        throw ErroSistema(QStringLiteral("Texto de %1 bytes acima do limite de %2 bytes")
                              .arg(tamanho)
                              .arg(limites.tamanhoMaximo));
    }
    QByteArray corpo;
    recebaBytes(socket, tamanho, segundos, corpo, inicioQuadro, limites);
    texto = Codec::deWin1252(corpo);
}

}  // namespace

LimitesTextoSocket limitesTextoSocket() {
    QMutexLocker trava(&travaLimites);
    return limitesAtuais;
}

void definaLimitesTextoSocket(const LimitesTextoSocket& limites) {
    QMutexLocker trava(&travaLimites);
    limitesAtuais = limites;
}

bool EnvieTextoSocket(QTcpSocket& socket, const QString& texto) {
    if (socket.state() != QAbstractSocket::ConnectedState) return false;
    const QByteArray corpo = Codec::paraWin1252(texto);
    if (corpo.size() > MaiorTexto) return false;
    const QByteArray quadro =
        QByteArray::number(corpo.size()).rightJustified(TamanhoCabecalho, '0') + corpo;
    if (socket.write(quadro) != quadro.size()) return false;
    socket.flush();
    return true;
}

void RecebaTextoSocket(QTcpSocket& socket, QString& texto) {
    recebaTexto(socket, TempoOciosoPadrao, texto);
}

void RecebaTextoSocketSemLimite(QTcpSocket& socket, QString& texto) {
    recebaTexto(socket, 0, texto);
}

void RecebaTextoSocketTimeout(QTcpSocket& socket, int segundos, QString& texto) {
    recebaTexto(socket, segundos, texto);
}

void RecebaBytesSocket(QTcpSocket& socket, qint64 quantidade, int segundos, QByteArray& bytes) {
    QElapsedTimer inicio;
    recebaBytes(socket, quantidade, segundos, bytes, inicio, limitesTextoSocket());
}
