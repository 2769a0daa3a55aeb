#include "common/ordem_lista.h"

#include "common/codec.h"

#include <array>

namespace {

// Second-level weights: what sets a letter apart from its plain form.
enum Acento : char32_t {
    Simples = 1, Agudo, Grave, Circunflexo, Til, Trema, Anel, Cedilha, Barra, Caron, Ligadura,
    Ordinal, Sobrescrito, Gancho, Variante,
};

// First-level weights by class; the gaps keep the classes apart.
constexpr char32_t PesoControle = 0x001;
constexpr char32_t PesoSinal = 0x100;
constexpr char32_t PesoDigito = 0x300;
constexpr char32_t PesoLetra = 0x400;
constexpr char32_t PesoForaDaTabela = 0x10000;  // characters Windows-1252 cannot hold, by code

// Blank first, then the signs in the order of the stations' collation ranks; the other signs
// of the code page follow by their byte.
constexpr char16_t OrdemSinais[] = u" -'!\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

struct Letra {
    char16_t c;
    char16_t base;
    char16_t base2;  // ligatures count as two letters
    Acento acento;
};

constexpr Letra Letras[] = {
    {u'à', u'a', 0, Grave}, {u'á', u'a', 0, Agudo}, {u'â', u'a', 0, Circunflexo},
    {u'ã', u'a', 0, Til}, {u'ä', u'a', 0, Trema}, {u'å', u'a', 0, Anel},
    {u'æ', u'a', u'e', Ligadura}, {u'ç', u'c', 0, Cedilha}, {u'è', u'e', 0, Grave},
    {u'é', u'e', 0, Agudo}, {u'ê', u'e', 0, Circunflexo}, {u'ë', u'e', 0, Trema},
    {u'ì', u'i', 0, Grave}, {u'í', u'i', 0, Agudo}, {u'î', u'i', 0, Circunflexo},
    {u'ï', u'i', 0, Trema}, {u'ð', u'd', 0, Barra}, {u'ñ', u'n', 0, Til},
    {u'ò', u'o', 0, Grave}, {u'ó', u'o', 0, Agudo}, {u'ô', u'o', 0, Circunflexo},
    {u'õ', u'o', 0, Til}, {u'ö', u'o', 0, Trema}, {u'ø', u'o', 0, Barra},
    {u'ù', u'u', 0, Grave}, {u'ú', u'u', 0, Agudo}, {u'û', u'u', 0, Circunflexo},
    {u'ü', u'u', 0, Trema}, {u'ý', u'y', 0, Agudo}, {u'ÿ', u'y', 0, Trema},
    {u'ß', u's', u's', Ligadura}, {u'œ', u'o', u'e', Ligadura}, {u'š', u's', 0, Caron},
    {u'ž', u'z', 0, Caron}, {u'ƒ', u'f', 0, Gancho}, {u'ª', u'a', 0, Ordinal},
    {u'º', u'o', 0, Ordinal},
};

// Signs that sort with another one, just after it.
constexpr struct { char16_t c; char16_t como; } Variantes[] = {
    {u'\u00A0', u' '}, {u'\u00AD', u'-'}, {u'\u2013', u'-'}, {u'\u2014', u'-'},
    {u'\u2018', u'\''}, {u'\u2019', u'\''}, {u'\u201A', u'\''}, {u'\u201C', u'"'},
    {u'\u201D', u'"'}, {u'\u201E', u'"'},
};

struct Peso {
    char32_t primario = 0;
    char32_t secundario = 0;
};

struct Pesos {
    Peso p[2];
    int n = 0;
};

char32_t pesoLetra(char16_t base) {
    if (base == u'\u00FE') return PesoLetra + 4 * 26;  // thorn comes after z
    return PesoLetra + 4 * char32_t(base - u'a');
}

char32_t pesoSinal(char16_t c) {
    for (size_t i = 0; OrdemSinais[i]; ++i)
        if (OrdemSinais[i] == c) return PesoSinal + char32_t(i);
    return PesoSinal + 0x40 + char32_t(Codec::paraByte(QChar(c)));
}

Pesos pesosDe(QChar caractere) {
    Pesos r;
    const char16_t c = caractere.unicode();
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        r.p[r.n++] = {PesoControle + c, Simples};
        return r;
    }
    if (c >= u'0' && c <= u'9') {
        r.p[r.n++] = {PesoDigito + (c - u'0'), Simples};
        return r;
    }
    if (c == u'\u00B9' || c == u'\u00B2' || c == u'\u00B3') {
        const char32_t d = c == u'\u00B9' ? 1 : c == u'\u00B2' ? 2 : 3;
        r.p[r.n++] = {PesoDigito + d, Sobrescrito};
        return r;
    }
    const char16_t m = caractere.toLower().unicode();
    if ((m >= u'a' && m <= u'z') || m == u'\u00FE') {
        r.p[r.n++] = {pesoLetra(m), Simples};
        return r;
    }
    for (const Letra& l : Letras) {
        if (l.c != m) continue;
        r.p[r.n++] = {pesoLetra(l.base), char32_t(l.acento)};
        if (l.base2) r.p[r.n++] = {pesoLetra(l.base2), char32_t(l.acento)};
        return r;
    }
    for (const auto& v : Variantes) {
        if (v.c != c) continue;
        r.p[r.n++] = {pesoSinal(v.como), Variante};
        return r;
    }
    if (Codec::paraByte(caractere) < 0) {
        r.p[r.n++] = {PesoForaDaTabela + c, Simples};
        return r;
    }
    r.p[r.n++] = {pesoSinal(c), Simples};
    return r;
}

// The weights of the first 256 characters, worked out once; the few others of the code page
// (€, Š, dashes, quotes...) are worked out when met.
const std::array<Pesos, 256>& tabela() {
    static const std::array<Pesos, 256> t = [] {
        std::array<Pesos, 256> a{};
        for (char16_t c = 0; c < 256; ++c) a[c] = pesosDe(QChar(c));
        return a;
    }();
    return t;
}

Pesos pesos(QChar c) { return c.unicode() < 256 ? tabela()[c.unicode()] : pesosDe(c); }

// The weights of a text one by one, ligatures giving two.
class Leitor {
public:
    explicit Leitor(QStringView texto) : texto_(texto) {}
    bool proximo(Peso& peso) {
        if (j_ == atual_.n) {
            if (i_ == texto_.size()) return false;
            atual_ = pesos(texto_[i_++]);
            j_ = 0;
        }
        peso = atual_.p[j_++];
        return true;
    }

private:
    QStringView texto_;
    qsizetype i_ = 0;
    Pesos atual_;
    int j_ = 0;
};

// One level of the comparison: below 0, 0 or above 0.
template <typename Nivel>
int comparaNivel(QStringView a, QStringView b, Nivel nivel) {
    Leitor la(a), lb(b);
    Peso pa, pb;
    for (;;) {
        const bool temA = la.proximo(pa), temB = lb.proximo(pb);
        if (!temA || !temB) return int(temA) - int(temB);
        if (nivel(pa) != nivel(pb)) return nivel(pa) < nivel(pb) ? -1 : 1;
    }
}

}  // namespace

std::u32string chaveOrdemLista(QStringView texto) {
    std::u32string primarios, secundarios;
    primarios.reserve(size_t(texto.size()) + 1);
    secundarios.reserve(size_t(texto.size()));
    for (QChar c : texto) {
        const Pesos p = pesos(c);
        for (int i = 0; i < p.n; ++i) {
            primarios += p.p[i].primario;
            secundarios += p.p[i].secundario;
        }
    }
    // 0 ends the first level below every weight: a shorter text comes first.
    primarios += char32_t(0);
    return primarios + secundarios;
}

int comparaOrdemLista(QStringView a, QStringView b) {
    // The same order as the keys, without building them.
    if (const int r = comparaNivel(a, b, [](const Peso& p) { return p.primario; })) return r;
    return comparaNivel(a, b, [](const Peso& p) { return p.secundario; });
}
