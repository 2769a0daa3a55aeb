#pragma once
// The frames of the MP-20 FI serial line, as the library and the printer exchange them.
//
//   command:  STX  NL NH  <command text>  CL CH
//   answer:   ACK  STX  NL NH  ST1 ST2 <data>  CL CH      or a lone NAK (frame refused)
//
// N is the length of what lies between it and the check sum, low byte first; C is the sum of
// those bytes, modulo 65536, low byte first. The command text is the one the program hands to
// FormataTX: ESC|nn|field|...|ESC in Windows-1252.
#include <QByteArray>

#include <cstdint>

namespace ProtocoloMP20 {

inline constexpr char STX = 0x02, ACK = 0x06, NAK = 0x15, ESC = 0x1B;

QByteArray quadro(const QByteArray& conteudo);
QByteArray resposta(uint8_t st1, uint8_t st2, const QByteArray& dados);

// What a reader found in the bytes it was given.
struct Quadro {
    enum Tipo { Conteudo, Recusado } tipo = Conteudo;  // Recusado: a NAK
    QByteArray conteudo;
    bool integro = true;  // the check sum matched
};

// Gathers the bytes of a line as they arrive and hands out the frames in them. Anything that is
// no frame (noise, a cut frame followed by a new one, a length too short for any frame) is
// skipped; the buffer never grows past one frame's worth.
class LeitorQuadros {
public:
    void acrescente(const QByteArray& bytes);
    // The next complete frame, if the bytes hold one.
    bool extraia(Quadro& quadro);
    // Bytes held that may still become a frame.
    bool pendente() const { return !buffer_.isEmpty(); }
    // The line went quiet with a frame still unfinished: its start was a stray STX or a cut
    // frame, never to end. That start is dropped, so that a frame after it can be found.
    // False when nothing was held.
    bool descarteInicio();
    void limpe() { buffer_.clear(); }

private:
    QByteArray buffer_;
};

}  // namespace ProtocoloMP20
