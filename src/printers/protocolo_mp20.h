#pragma once
// The frames of the MP-20 FI serial line, as the library and the printer exchange them.
//
//   command:  STX  NL NH  R1 R2 R3 R4  <command text>  CL CH
//   answer:   ACK  STX  NL NH  R1 R2 R3 R4  C1 C2  ST1 ST2 <data>  CL CH      or a lone NAK (frame refused)
//
// N is the length of what lies between it and the check sum, low byte first; C is the sum of
// those bytes, modulo 65536, low byte first. The command text is the one the program hands to
// FormataTX: ESC|nn|field|...|ESC in Windows-1252. R is the command frame's reference, four
// digits the library gives each frame it sends; the printer answers it back with the command's
// number (C, the "nn" of its text), so that an answer left on the line by an earlier command (late,
// or sent twice) is never taken for the answer of the frame just sent.
#include <QByteArray>

#include <cstdint>

namespace ProtocoloMP20 {

inline constexpr char STX = 0x02, ACK = 0x06, NAK = 0x15, ESC = 0x1B;
inline constexpr int TamanhoReferencia = 4;

QByteArray quadro(const QByteArray& conteudo);
// The frame of a command text under a reference.
QByteArray quadroComando(const QByteArray& referencia, const QByteArray& texto);
// The number of a command text ("nn" of ESC|nn|...); what stands there when the text has none.
QByteArray numeroComando(const QByteArray& texto);
// The answer to the command frame of that reference and command number.
QByteArray resposta(const QByteArray& referencia, const QByteArray& numero, uint8_t st1, uint8_t st2,
                    const QByteArray& dados);

// A command frame's content split; false when it is too short to hold a reference.
struct Comando {
    QByteArray referencia, texto;
};
bool leiaComando(const QByteArray& conteudo, Comando& comando);

// An answer frame's content split; false when it is too short for its fixed part.
struct Resposta {
    QByteArray referencia, numero;
    uint8_t st1 = 0, st2 = 0;
    QByteArray dados;
};
bool leiaResposta(const QByteArray& conteudo, Resposta& resposta);

// What a reader found in the bytes it was given.
struct Quadro {
    enum Tipo { Conteudo, Recusado } tipo = Conteudo;  // Recusado: a NAK
    QByteArray conteudo;
    bool integro = true;  // the check sum matched
};

// Gathers the bytes of a line as they arrive and hands out the frames in them. Anything that is
// no frame (noise, a cut frame followed by a new one, a length too short for any frame) is
// skipped; the buffer never grows past one frame's worth. A frame may come in pieces with long
// pauses: its start is kept while it may still end, and a whole frame after a stray STX or a cut
// frame is found at once.
class LeitorQuadros {
public:
    void acrescente(const QByteArray& bytes);
    // The next complete frame, if the bytes hold one.
    bool extraia(Quadro& quadro);
    // Drops the first byte held (a stray STX or a cut frame's start that will never end), so
    // that what followed it can be read. False when nothing was held.
    bool descarteInicio();
    void limpe() { buffer_.clear(); }

private:
    // A whole frame with a matching sum beginning after the first byte; -1 when none.
    qsizetype quadroInteiroAdiante() const;
    QByteArray buffer_;
};

}  // namespace ProtocoloMP20
