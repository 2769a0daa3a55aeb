#include "data/records/campos.h"

#include "common/codec.h"

#include <algorithm>

namespace bytesRegistro {

QString leiaTexto(const char* p, int capacidade) {
    const int n = std::min(int(static_cast<unsigned char>(p[0])), capacidade);
    return Codec::deWin1252(QByteArrayView(p + 1, n));
}

bool graveTexto(char* p, int capacidade, QStringView texto) {
    bool representavel = true;
    QByteArray b = Codec::paraWin1252(texto, &representavel);
    const bool coube = b.size() <= capacidade;
    if (!coube) b.truncate(capacidade);
    p[0] = char(b.size());
    std::memcpy(p + 1, b.constData(), size_t(b.size()));
    std::memset(p + 1 + b.size(), 0, size_t(capacidade - b.size()));
    return coube && representavel;
}

}  // namespace bytesRegistro

namespace {

bool elementoValido(const CampoRegistro& c, int i) { return i >= 0 && i < c.quantidade; }

}  // namespace

int64_t leiaInteiro(const char* registro, const CampoRegistro& c, int i) {
    Q_ASSERT(c.formato.inteiro());
    if (!elementoValido(c, i)) return 0;
    const char* p = registro + c.deslocamentoElemento(i);
    using namespace bytesRegistro;
    switch (c.tipo()) {
    case TipoCampo::Int8: return leia<int8_t>(p);
    case TipoCampo::UInt8: return leia<uint8_t>(p);
    case TipoCampo::Booleano: return leia<uint8_t>(p) != 0;
    case TipoCampo::Int16: return leia<int16_t>(p);
    case TipoCampo::UInt16: return leia<uint16_t>(p);
    case TipoCampo::Int32: return leia<int32_t>(p);
    case TipoCampo::UInt32: return leia<uint32_t>(p);
    case TipoCampo::Int64: return leia<int64_t>(p);
    default: return 0;
    }
}

void graveInteiro(char* registro, const CampoRegistro& c, int64_t valor, int i) {
    Q_ASSERT(c.formato.inteiro());
    if (!elementoValido(c, i)) return;
    char* p = registro + c.deslocamentoElemento(i);
    using namespace bytesRegistro;
    switch (c.tipo()) {
    case TipoCampo::Int8: grave(p, int8_t(valor)); break;
    case TipoCampo::UInt8: grave(p, uint8_t(valor)); break;
    case TipoCampo::Booleano: grave(p, uint8_t(valor != 0)); break;
    case TipoCampo::Int16: grave(p, int16_t(valor)); break;
    case TipoCampo::UInt16: grave(p, uint16_t(valor)); break;
    case TipoCampo::Int32: grave(p, int32_t(valor)); break;
    case TipoCampo::UInt32: grave(p, uint32_t(valor)); break;
    case TipoCampo::Int64: grave(p, int64_t(valor)); break;
    default: break;
    }
}

Valor leiaMoeda(const char* registro, const CampoRegistro& c, int i) {
    Q_ASSERT(c.tipo() == TipoCampo::Moeda);
    if (!elementoValido(c, i)) return {};
    return Valor::deBruto(bytesRegistro::leia<int64_t>(registro + c.deslocamentoElemento(i)));
}

void graveMoeda(char* registro, const CampoRegistro& c, Valor valor, int i) {
    Q_ASSERT(c.tipo() == TipoCampo::Moeda);
    if (!elementoValido(c, i)) return;
    bytesRegistro::grave(registro + c.deslocamentoElemento(i), valor.bruto());
}

QString leiaTexto(const char* registro, const CampoRegistro& c, int i) {
    Q_ASSERT(c.tipo() == TipoCampo::Texto);
    if (!elementoValido(c, i)) return {};
    return bytesRegistro::leiaTexto(registro + c.deslocamentoElemento(i), c.formato.capacidade);
}

bool graveTexto(char* registro, const CampoRegistro& c, QStringView texto, int i) {
    Q_ASSERT(c.tipo() == TipoCampo::Texto);
    if (!elementoValido(c, i)) return false;
    return bytesRegistro::graveTexto(registro + c.deslocamentoElemento(i), c.formato.capacidade,
                                     texto);
}

QByteArray leiaBytes(const char* registro, const CampoRegistro& c, int i) {
    if (!elementoValido(c, i)) return {};
    return QByteArray(registro + c.deslocamentoElemento(i), c.formato.tamanho());
}

void graveBytes(char* registro, const CampoRegistro& c, QByteArrayView bytes, int i) {
    if (!elementoValido(c, i)) return;
    const int n = c.formato.tamanho();
    const int copiados = std::min(int(bytes.size()), n);
    char* p = registro + c.deslocamentoElemento(i);
    std::memcpy(p, bytes.data(), size_t(copiados));
    std::memset(p + copiados, 0, size_t(n - copiados));
}
