#include "printers/protocolo_mp20.h"

namespace ProtocoloMP20 {

namespace {

constexpr int MaiorConteudo = 0xFFFF;
constexpr int CabecalhoResposta = TamanhoReferencia + 2 + 2;  // reference, number, ST1 ST2
// No command and no answer is shorter: an answer carries its header, a command its reference and
// at least ESC, the number and ESC.
constexpr int MenorConteudo = CabecalhoResposta;

uint16_t soma(const char* dados, qsizetype tamanho) {
    uint32_t s = 0;
    for (qsizetype i = 0; i < tamanho; ++i) s += uint8_t(dados[i]);
    return uint16_t(s);
}

void acrescente16(QByteArray& b, uint16_t v) {
    b += char(v & 0xFF);
    b += char(v >> 8);
}

// The length a frame starting at i declares; -1 when its bytes have not come yet.
int tamanhoEm(const QByteArray& b, qsizetype i) {
    if (i + 3 > b.size()) return -1;
    return uint8_t(b[i + 1]) | (uint8_t(b[i + 2]) << 8);
}

bool somaConfere(const QByteArray& b, qsizetype i, int tamanho) {
    const char* dados = b.constData() + i + 3;
    const uint16_t esperada = uint8_t(dados[tamanho]) | (uint8_t(dados[tamanho + 1]) << 8);
    return soma(dados, tamanho) == esperada;
}

}  // namespace

QByteArray quadro(const QByteArray& conteudo) {
    const QByteArray c = conteudo.left(MaiorConteudo);
    QByteArray q;
    q.reserve(c.size() + 5);
    q += STX;
    acrescente16(q, uint16_t(c.size()));
    q += c;
    acrescente16(q, soma(c.constData(), c.size()));
    return q;
}

QByteArray quadroComando(const QByteArray& referencia, const QByteArray& texto) {
    return quadro(referencia.left(TamanhoReferencia).rightJustified(TamanhoReferencia, '0') + texto);
}

QByteArray numeroComando(const QByteArray& texto) { return texto.mid(2, 2).leftJustified(2, '?'); }

QByteArray resposta(const QByteArray& referencia, const QByteArray& numero, uint8_t st1, uint8_t st2,
                    const QByteArray& dados) {
    QByteArray conteudo;
    conteudo.reserve(dados.size() + CabecalhoResposta);
    conteudo += referencia.left(TamanhoReferencia).rightJustified(TamanhoReferencia, '0');
    conteudo += numero.left(2).leftJustified(2, '?');
    conteudo += char(st1);
    conteudo += char(st2);
    conteudo += dados.left(MaiorConteudo - CabecalhoResposta);
    return ACK + quadro(conteudo);
}

bool leiaComando(const QByteArray& conteudo, Comando& c) {
    if (conteudo.size() < TamanhoReferencia) return false;
    c.referencia = conteudo.left(TamanhoReferencia);
    c.texto = conteudo.mid(TamanhoReferencia);
    return true;
}

bool leiaResposta(const QByteArray& conteudo, Resposta& r) {
    if (conteudo.size() < CabecalhoResposta) return false;
    r.referencia = conteudo.left(TamanhoReferencia);
    r.numero = conteudo.mid(TamanhoReferencia, 2);
    r.st1 = uint8_t(conteudo[TamanhoReferencia + 2]);
    r.st2 = uint8_t(conteudo[TamanhoReferencia + 3]);
    r.dados = conteudo.mid(CabecalhoResposta);
    return true;
}

void LeitorQuadros::acrescente(const QByteArray& bytes) {
    buffer_ += bytes;
    // Keep at most one frame's worth: a frame that long has its start in the last bytes.
    constexpr int limite = MaiorConteudo + 5;
    if (buffer_.size() > 2 * limite) buffer_.remove(0, buffer_.size() - limite);
}

qsizetype LeitorQuadros::quadroInteiroAdiante() const {
    for (qsizetype i = 1; i < buffer_.size(); ++i) {
        if (buffer_[i] != STX) continue;
        const int tamanho = tamanhoEm(buffer_, i);
        if (tamanho < 0) return -1;
        if (tamanho < MenorConteudo || i + 3 + tamanho + 2 > buffer_.size()) continue;
        if (somaConfere(buffer_, i, tamanho)) return i;
    }
    return -1;
}

bool LeitorQuadros::extraia(Quadro& q) {
    for (;;) {
        qsizetype i = 0;
        while (i < buffer_.size() && buffer_[i] != STX && buffer_[i] != NAK) ++i;
        buffer_.remove(0, i);
        if (buffer_.isEmpty()) return false;
        if (buffer_[0] == NAK) {
            buffer_.remove(0, 1);
            q = Quadro{Quadro::Recusado, {}, true};
            return true;
        }
        const int tamanho = tamanhoEm(buffer_, 0);
        // A command and an answer are never shorter: noise whose sum happens to match would
        // swallow the true frame's first bytes.
        if (tamanho >= 0 && tamanho < MenorConteudo) {
            buffer_.remove(0, 1);
            continue;
        }
        if (tamanho < 0 || buffer_.size() < 3 + tamanho + 2) {
            // Not ended yet: it may still end, however slowly its pieces come; but when a whole
            // frame already follows, what came first was a stray STX or a cut frame.
            const qsizetype adiante = quadroInteiroAdiante();
            if (adiante < 0) return false;
            buffer_.remove(0, adiante);
            continue;
        }
        q = Quadro{Quadro::Conteudo, buffer_.mid(3, tamanho), somaConfere(buffer_, 0, tamanho)};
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
