#pragma once
// Fields of fixed-size records as they sit in the bytes that every till and the back office share:
// integers little-endian, booleans one byte (0 or 1), money as a signed 64-bit count of
// ten-thousandths, texts as a length byte followed by Windows-1252 characters. Records are
// always read and written through these routines, never through the padding of a C++ struct.
#include "common/valor.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <string_view>

enum class TipoCampo : uint8_t {
    Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64,
    Booleano,  // one byte: 0 false, 1 true (any other byte reads as true)
    Moeda,     // Valor: signed 64-bit ten-thousandths
    Texto,     // string[N]: a length byte and N characters
    Bytes,     // N bytes kept as they are (reserved spans, character arrays)
};

// The kind of a field and, for texts and byte spans, its capacity.
struct FormatoCampo {
    TipoCampo tipo = TipoCampo::Int32;
    int capacidade = 0;  // Texto: characters (N of string[N]); Bytes: bytes

    // Bytes one element takes in the record.
    constexpr int tamanho() const {
        switch (tipo) {
        case TipoCampo::Int8: case TipoCampo::UInt8: case TipoCampo::Booleano: return 1;
        case TipoCampo::Int16: case TipoCampo::UInt16: return 2;
        case TipoCampo::Int32: case TipoCampo::UInt32: return 4;
        case TipoCampo::Int64: case TipoCampo::Moeda: return 8;
        case TipoCampo::Texto: return capacidade + 1;
        case TipoCampo::Bytes: return capacidade;
        }
        return 0;
    }
    // Where the records' layout puts the element: 2-byte fields at even offsets, 4- and 8-byte
    // fields at multiples of 4, bytes and texts anywhere.
    constexpr int alinhamento() const {
        switch (tipo) {
        case TipoCampo::Int16: case TipoCampo::UInt16: return 2;
        case TipoCampo::Int32: case TipoCampo::UInt32: case TipoCampo::Int64: case TipoCampo::Moeda:
            return 4;
        default: return 1;
        }
    }
    constexpr bool inteiro() const {
        return tipo <= TipoCampo::Int64 || tipo == TipoCampo::Booleano;
    }
};

// Short names for the layout tables: {"DATA", 4, campo::Texto(10)}.
namespace campo {
inline constexpr FormatoCampo Int8{TipoCampo::Int8}, UInt8{TipoCampo::UInt8},
    Int16{TipoCampo::Int16}, UInt16{TipoCampo::UInt16}, Int32{TipoCampo::Int32},
    UInt32{TipoCampo::UInt32}, Int64{TipoCampo::Int64}, Booleano{TipoCampo::Booleano},
    Moeda{TipoCampo::Moeda};
constexpr FormatoCampo Texto(int caracteres) { return {TipoCampo::Texto, caracteres}; }
constexpr FormatoCampo Bytes(int quantidade) { return {TipoCampo::Bytes, quantidade}; }
}  // namespace campo

// One row of a layout table: name, byte offset, kind and, for arrays, the number of elements
// (four payment values: {"VALOR", 172, campo::Moeda, 4}).
struct CampoRegistro {
    std::string_view nome;
    int deslocamento = 0;
    FormatoCampo formato;
    int quantidade = 1;

    constexpr TipoCampo tipo() const { return formato.tipo; }
    constexpr int tamanho() const { return formato.tamanho() * quantidade; }
    constexpr int fim() const { return deslocamento + tamanho(); }
    constexpr int deslocamentoElemento(int i) const {
        return deslocamento + i * formato.tamanho();
    }
};

// The encodings themselves, on raw record bytes.
namespace bytesRegistro {

template <class T>
inline T leia(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return qFromLittleEndian(v);
}

template <class T>
inline void grave(char* p, T v) {
    v = qToLittleEndian(v);
    std::memcpy(p, &v, sizeof v);
}

// string[capacidade]: a length byte above the capacity (a damaged record) reads as the capacity.
QString leiaTexto(const char* p, int capacidade);
// Cuts the text to the capacity and zero-fills the unused bytes; false when it did not fit whole
// or held a character that Windows-1252 lacks (written as '?').
bool graveTexto(char* p, int capacidade, QStringView texto);

}  // namespace bytesRegistro

// Field access by a table row, for code that walks layouts (converters, row copies). Integers
// of any width and booleans read as int64; an element index outside the field reads as empty
// and writes nothing.
int64_t leiaInteiro(const char* registro, const CampoRegistro& c, int i = 0);
void graveInteiro(char* registro, const CampoRegistro& c, int64_t valor, int i = 0);
Valor leiaMoeda(const char* registro, const CampoRegistro& c, int i = 0);
void graveMoeda(char* registro, const CampoRegistro& c, Valor valor, int i = 0);
QString leiaTexto(const char* registro, const CampoRegistro& c, int i = 0);
bool graveTexto(char* registro, const CampoRegistro& c, QStringView texto, int i = 0);
QByteArray leiaBytes(const char* registro, const CampoRegistro& c, int i = 0);
void graveBytes(char* registro, const CampoRegistro& c, QByteArrayView bytes, int i = 0);
