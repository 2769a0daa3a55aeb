#pragma once
// Declaring a record layout once, as a table, and reaching its fields by name:
//
//     struct LayoutFuncionario {
//         static constexpr int Tamanho = 96;
//         static constexpr CampoRegistro Campos[] = {
//             {"INDEXFIELD", 0, campo::Int32},
//             {"DELETED", 4, campo::Booleano},
//             {"CODIGOPEMU", 8, campo::Int32},
//             ...
//             {"SENHAPEMUGAS", 75, campo::Texto(20)},
//         };
//     };
//     using RegFuncionario = Registro<LayoutFuncionario>;
//
//     RegFuncionario r;
//     r.grave<"NOME">("JOSE");
//     int32_t codigo = r.leia<"CODIGO">();
//
// The table is checked when it is compiled: fields in offset order, inside the record, aligned
// (2-byte fields at even offsets, 4- and 8-byte fields at multiples of 4), no overlap, no gap that
// alignment does not explain (a reserved span is declared as campo::Bytes), and the size equal to
// the end of the last field rounded up to the largest alignment. A field name that the table
// lacks does not compile, and each field reads and writes as the C++ type of its kind.
#include "data/records/campos.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

// A field name given as a template argument: r.leia<"NOME">().
template <std::size_t N>
struct NomeCampo {
    char texto[N]{};
    consteval NomeCampo(const char (&t)[N]) { std::copy_n(t, N, texto); }
    constexpr std::string_view vista() const { return {texto, N - 1}; }
};

namespace layoutRegistro {

enum class Problema {
    Nenhum, TamanhoInvalido, SemNome, SemElementos, CapacidadeTexto, CapacidadeBytes,
    Desalinhado, ForaDeOrdem, LacunaInexplicada, AlemDoRegistro, NomeRepetido, TamanhoDiferente,
};

constexpr int arredondeAcima(int n, int multiplo) { return (n + multiplo - 1) / multiplo * multiplo; }

// The first thing wrong with layout L's table.
template <class L>
constexpr Problema problema() {
    constexpr int tamanho = L::Tamanho;
    const auto& campos = L::Campos;
    if (tamanho <= 0) return Problema::TamanhoInvalido;
    int fim = 0;
    int maiorAlinhamento = 1;
    for (std::size_t i = 0; i < std::size(campos); ++i) {
        const CampoRegistro& c = campos[i];
        if (c.nome.empty()) return Problema::SemNome;
        if (c.quantidade < 1) return Problema::SemElementos;
        if (c.tipo() == TipoCampo::Texto && (c.formato.capacidade < 1 || c.formato.capacidade > 255))
            return Problema::CapacidadeTexto;
        if (c.tipo() == TipoCampo::Bytes && c.formato.capacidade < 1)
            return Problema::CapacidadeBytes;
        const int alinhamento = c.formato.alinhamento();
        maiorAlinhamento = std::max(maiorAlinhamento, alinhamento);
        if (c.deslocamento % alinhamento != 0) return Problema::Desalinhado;
        if (c.deslocamento < fim) return Problema::ForaDeOrdem;
        if (c.deslocamento != arredondeAcima(fim, alinhamento)) return Problema::LacunaInexplicada;
        fim = c.fim();
        if (fim > tamanho) return Problema::AlemDoRegistro;
        for (std::size_t j = 0; j < i; ++j)
            if (campos[j].nome == c.nome) return Problema::NomeRepetido;
    }
    if (tamanho != arredondeAcima(fim, maiorAlinhamento)) return Problema::TamanhoDiferente;
    return Problema::Nenhum;
}

// Reached only while a table is checked at compile time: the compiler's message shows the
// call with its text.
inline void erroNoLayout(const char*) {}

template <class L>
consteval bool valido() {
    switch (problema<L>()) {
    case Problema::Nenhum: return true;
    case Problema::TamanhoInvalido: erroNoLayout("the record size must be positive"); break;
    case Problema::SemNome: erroNoLayout("a field without a name"); break;
    case Problema::SemElementos: erroNoLayout("a field with fewer than one element"); break;
    case Problema::CapacidadeTexto: erroNoLayout("a text field holds 1 to 255 characters"); break;
    case Problema::CapacidadeBytes: erroNoLayout("a byte span holds at least one byte"); break;
    case Problema::Desalinhado: erroNoLayout("a field is not aligned"); break;
    case Problema::ForaDeOrdem: erroNoLayout("a field overlaps the one before or is out of order"); break;
    case Problema::LacunaInexplicada:
        erroNoLayout("a gap that alignment does not explain: declare it as campo::Bytes");
        break;
    case Problema::AlemDoRegistro: erroNoLayout("a field ends beyond the record"); break;
    case Problema::NomeRepetido: erroNoLayout("two fields with the same name"); break;
    case Problema::TamanhoDiferente:
        erroNoLayout("the record size does not match the end of its last field");
        break;
    }
    return false;
}

template <class L, NomeCampo N>
consteval std::size_t indice() {
    for (std::size_t i = 0; i < std::size(L::Campos); ++i)
        if (L::Campos[i].nome == N.vista()) return i;
    erroNoLayout("the layout has no field of this name");
    return 0;
}

// The C++ type each kind of field reads and writes as.
template <TipoCampo T> struct TipoValor;
template <> struct TipoValor<TipoCampo::Int8> { using tipo = int8_t; };
template <> struct TipoValor<TipoCampo::UInt8> { using tipo = uint8_t; };
template <> struct TipoValor<TipoCampo::Int16> { using tipo = int16_t; };
template <> struct TipoValor<TipoCampo::UInt16> { using tipo = uint16_t; };
template <> struct TipoValor<TipoCampo::Int32> { using tipo = int32_t; };
template <> struct TipoValor<TipoCampo::UInt32> { using tipo = uint32_t; };
template <> struct TipoValor<TipoCampo::Int64> { using tipo = int64_t; };
template <> struct TipoValor<TipoCampo::Booleano> { using tipo = bool; };
template <> struct TipoValor<TipoCampo::Moeda> { using tipo = Valor; };
template <> struct TipoValor<TipoCampo::Texto> { using tipo = QString; };
template <> struct TipoValor<TipoCampo::Bytes> { using tipo = QByteArray; };

}  // namespace layoutRegistro

// The bytes of one record of layout L, zero-filled when made.
template <class L>
class Registro {
    static_assert(layoutRegistro::valido<L>());

public:
    using Layout = L;
    static constexpr int Tamanho = L::Tamanho;

    template <NomeCampo N>
    static constexpr const CampoRegistro& campo() {
        return L::Campos[layoutRegistro::indice<L, N>()];
    }
    template <NomeCampo N>
    using TipoDe = typename layoutRegistro::TipoValor<campo<N>().tipo()>::tipo;

    // The row of the table by a name known only at run time; nullptr when absent.
    static const CampoRegistro* campoPorNome(std::string_view nome) {
        for (const CampoRegistro& c : L::Campos)
            if (c.nome == nome) return &c;
        return nullptr;
    }

    Registro() { bytes_.fill(0); }
    // A record of other bytes: the first Tamanho of them, zeros where they are short.
    static Registro deBytes(QByteArrayView b) {
        Registro r;
        std::copy_n(b.data(), std::min<qsizetype>(b.size(), Tamanho), r.bytes_.data());
        return r;
    }

    char* dados() { return bytes_.data(); }
    const char* dados() const { return bytes_.data(); }
    QByteArray bytes() const { return QByteArray(bytes_.data(), Tamanho); }
    void limpe() { bytes_.fill(0); }

    // The signed 32-bit key at offset 0 that orders keyed record files.
    int32_t chave() const { return bytesRegistro::leia<int32_t>(bytes_.data()); }

    // i chooses the element of an array field.
    template <NomeCampo N>
    TipoDe<N> leia(int i = 0) const {
        constexpr const CampoRegistro& c = campo<N>();
        constexpr TipoCampo t = c.tipo();
        if constexpr (t == TipoCampo::Moeda) return leiaMoeda(dados(), c, i);
        else if constexpr (t == TipoCampo::Texto) return leiaTexto(dados(), c, i);
        else if constexpr (t == TipoCampo::Bytes) return leiaBytes(dados(), c, i);
        else if constexpr (t == TipoCampo::Booleano) return leiaInteiro(dados(), c, i) != 0;
        else return static_cast<TipoDe<N>>(leiaInteiro(dados(), c, i));
    }

    // A text field's Windows-1252 bytes as stored (its length byte bounded by the capacity), for
    // code that builds bytes rather than texts.
    template <NomeCampo N>
    QByteArrayView textoBruto(int i = 0) const {
        constexpr const CampoRegistro& c = campo<N>();
        static_assert(c.tipo() == TipoCampo::Texto);
        if (i < 0 || i >= c.quantidade) return {};
        const char* p = dados() + c.deslocamentoElemento(i);
        return {p + 1, std::min(int(static_cast<unsigned char>(p[0])), c.formato.capacidade)};
    }

    // Texts are cut to the field's capacity; the result says whether the text fitted whole.
    template <NomeCampo N>
    bool grave(const TipoDe<N>& valor, int i = 0) {
        constexpr const CampoRegistro& c = campo<N>();
        constexpr TipoCampo t = c.tipo();
        if constexpr (t == TipoCampo::Moeda) graveMoeda(dados(), c, valor, i);
        else if constexpr (t == TipoCampo::Texto) return graveTexto(dados(), c, valor, i);
        else if constexpr (t == TipoCampo::Bytes) graveBytes(dados(), c, valor, i);
        else graveInteiro(dados(), c, int64_t(valor), i);
        return true;
    }

    friend bool operator==(const Registro& a, const Registro& b) { return a.bytes_ == b.bytes_; }

private:
    std::array<char, Tamanho> bytes_;
};
