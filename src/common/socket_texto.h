#pragma once
// Whole texts over a stream socket, each behind its own length: 9 ASCII digits left-padded with
// "0", then the text in Windows-1252 bytes. Frames follow each other directly. The back-office
// link runs these on its own thread; one conversation is read by one thread at a time.
//
// The receive loop polls: it waits up to one poll interval for bytes and counts a quarter of a
// second of idle time for each empty poll, so "60 seconds" means 240 empty polls in a row and any
// byte starts the count again. Failures raise ErroSistema with "Socket desconectou", "Timeout
// ReceiveText", "Socket desconectou - ReceiveBuf", or the conversion error of a bad header. A bad
// header or an over-size length closes the socket: the stream cannot be read in step again.
#include <QByteArray>
#include <QString>

class QTcpSocket;

// Limits of the receive loop, for the whole process.
struct LimitesTextoSocket {
    // A peer announcing a longer text is cut off instead of being given the memory.
    qint64 tamanhoMaximo = 64LL * 1024 * 1024;
    // Once a frame has begun, it must be whole within this time in milliseconds (0 for no limit),
    // so that a peer sending a byte now and then cannot hold the conversation forever.
    qint64 prazoQuadroMs = 600000;
    // Real wait of one poll; the idle count adds 0.25 s per empty poll whatever it is.
    int intervaloMs = 250;
};
LimitesTextoSocket limitesTextoSocket();
void definaLimitesTextoSocket(const LimitesTextoSocket& limites);

// Queues the frame on the socket; false when it is not connected or the text is too long for a
// 9-digit length.
bool EnvieTextoSocket(QTcpSocket& socket, const QString& texto);

// One framed text with an idle time-out of 60 seconds.
void RecebaTextoSocket(QTcpSocket& socket, QString& texto);
// One framed text, waiting for it as long as it takes.
void RecebaTextoSocketSemLimite(QTcpSocket& socket, QString& texto);
// One framed text with an idle time-out in seconds (0 for none).
void RecebaTextoSocketTimeout(QTcpSocket& socket, int segundos, QString& texto);
// Exactly quantidade bytes.
void RecebaBytesSocket(QTcpSocket& socket, qint64 quantidade, int segundos, QByteArray& bytes);
