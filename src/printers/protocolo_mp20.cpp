#include "printers/protocolo_mp20.h"

namespace ProtocoloMP20 {

namespace {

constexpr int MaiorConteudo = 0xFFFF;

uint16_t soma(const char* dados, int tamanho) {
    uint32_t s = 0;
    for (int i = 0; i < tamanho; ++i) s += uint8_t(dados[i]);
    return uint16_t(s);
}

void acrescente16(QByteArray& b, uint16_t v) {
    b += char(v & 0xFF);
    b += char(v >> 8);
}

}  // namespace

QByteArray quadro(const QByteArray& conteudo) {
    const QByteArray c = conteudo.left(MaiorConteudo);
    QByteArray q;
    q.reserve(c.size() + 5);
    q += STX;
    acrescente16(q, uint16_t(c.size()));
    q += c;
    acrescente16(q, soma(c.constData(), int(c.size())));
    return q;
}

QByteArray resposta(uint8_t st1, uint8_t st2, const QByteArray& dados) {
    QByteArray conteudo;
    conteudo.reserve(dados.size() + 2);
    conteudo += char(st1);
    conteudo += char(st2);
    conteudo += dados.left(MaiorConteudo - 2);
    return ACK + quadro(conteudo);
}

void LeitorQuadros::acrescente(const QByteArray& bytes) {
    buffer_ += bytes;
    // Keep at most one frame's worth: a frame that long has its start in the last bytes.
    constexpr int limite = MaiorConteudo + 5;
    if (buffer_.size() > 2 * limite) buffer_.remove(0, buffer_.size() - limite);
}

bool LeitorQuadros::extraia(Quadro& q) {
    for (;;) {
        int i = 0;
        while (i < buffer_.size() && buffer_[i] != STX && buffer_[i] != NAK) ++i;
        buffer_.remove(0, i);
        if (buffer_.isEmpty()) return false;
        if (buffer_[0] == NAK) {
            buffer_.remove(0, 1);
            q = Quadro{Quadro::Recusado, {}, true};
            return true;
        }
        if (buffer_.size() < 3) return false;
        const int tamanho = uint8_t(buffer_[1]) | (uint8_t(buffer_[2]) << 8);
        // A command (ESC ... ESC) and an answer (ST1 ST2 ...) are never shorter.
        if (tamanho < 2) {
            buffer_.remove(0, 1);
            continue;
        }
        if (buffer_.size() < 3 + tamanho + 2) return false;
        const char* dados = buffer_.constData() + 3;
        const uint16_t esperada = uint8_t(dados[tamanho]) | (uint8_t(dados[tamanho + 1]) << 8);
        q = Quadro{Quadro::Conteudo, QByteArray(dados, tamanho), soma(dados, tamanho) == esperada};
        // A frame whose sum fails may have begun at a stray STX: only that byte is dropped, so
        // a true frame inside the bytes that followed it is still found.
        buffer_.remove(0, q.integro ? 3 + tamanho + 2 : 1);
        return true;
    }
}

bool LeitorQuadros::descarteInicio() {
    if (buffer_.isEmpty()) return false;
    buffer_.remove(0, 1);
    return true;
}

}  // namespace ProtocoloMP20
