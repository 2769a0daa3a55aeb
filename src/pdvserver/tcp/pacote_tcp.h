#pragma once
// The packets of the PDV TCP server and of the tank-gauge link, which speak the same format:
//   header "id|kind|number|last" (last "S" or "N"), the bytes 1B FF, the body part, FF 1B, and a
//   six-character check computed over everything before it.
// An acknowledgement is the header as received (with its 1B FF) followed by a text; an answer is
// FE 1B FF FE 1B, the header of the request's last packet, the answer text and FF 1B.
//
// TCP is a stream: the reader gathers bytes and takes a packet once its end mark and its check
// are in, whatever the reads were; bytes that cannot begin a packet are dropped.
#include <QByteArray>
#include <QString>

// The check's pair of weights for this link: fixed forever, the same at both ends.
inline constexpr int PesoControlePacote1 = 71;
inline constexpr int PesoControlePacote2 = 1103;

inline constexpr int TamanhoControlePacote = 6;
// A header longer than this is not one (the id is a window handle and a tick count).
inline constexpr int TamanhoMaximoCabecalhoPacote = 100;
// One packet's body; senders cut requests into parts of 1000 characters.
inline constexpr int TamanhoMaximoCorpoPacote = 64 * 1024;
// The tank-gauge client's parts.
inline constexpr int TamanhoParteComando = 1000;

extern const QByteArray MarcaInicioCorpo;   // 1B FF
extern const QByteArray MarcaFimCorpo;      // FF 1B
extern const QByteArray MarcaInicioResposta;  // FE 1B FF FE 1B

// The six characters of the check of the bytes (the last six of the program's check text).
QByteArray CodigoControlePacote(const QByteArray& bytes);

QByteArray MonteCabecalhoPacote(const QString& id, const QString& tipo, int numero, bool ultimo);
// Header (with 1B FF), body, FF 1B and the check.
QByteArray MontePacote(const QByteArray& cabecalho, const QByteArray& corpo);
QByteArray MonteConfirmacaoPacote(const QByteArray& cabecalho, const QString& texto);
QByteArray MonteRespostaPacote(const QByteArray& cabecalho, const QString& texto);
// A command of the tank-gauge client cut into packets of at most 1000 characters, "N" on all but
// the last.
QList<QByteArray> MontePacotesComando(const QString& id, const QString& carga);

struct PacoteRecebido {
    QByteArray cabecalho;  // up to and including 1B FF
    QString id, tipo;
    int numero = 0;
    QChar ultimo;  // 'S' or 'N'
    QByteArray corpo;
};

enum class LeituraPacote {
    Incompleto,   // more bytes needed
    Ok,
    Controle,     // the check does not match: acknowledge "ERRO CHECKSUM" with the header
    Malformado,   // a header that is not one (fields, number, flag, size): dropped
    Lixo,         // bytes that begin no packet: dropped
};

// Takes the first packet out of the gathered bytes. Ok, Controle and Malformado consume the
// packet's bytes; Lixo consumes what cannot begin one; Incompleto consumes nothing.
LeituraPacote ExtraiaPacote(QByteArray& acumulado, PacoteRecebido& pacote);
