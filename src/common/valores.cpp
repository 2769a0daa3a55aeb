#include "common/valores.h"

#include "common/texto.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

using Buffer = QVarLengthArray<char16_t, 48>;

bool ehDigito(char16_t c) { return c >= u'0' && c <= u'9'; }

constexpr uint64_t kPotencia10[] = {1ULL,
                                    10ULL,
                                    100ULL,
                                    1000ULL,
                                    10000ULL,
                                    100000ULL,
                                    1000000ULL,
                                    10000000ULL,
                                    100000000ULL,
                                    1000000000ULL,
                                    10000000000ULL,
                                    100000000000ULL,
                                    1000000000000ULL,
                                    10000000000000ULL,
                                    100000000000000ULL,
                                    1000000000000000ULL,
                                    10000000000000000ULL,
                                    100000000000000000ULL,
                                    1000000000000000000ULL,
                                    10000000000000000000ULL};

int quantosDigitos(uint64_t n) {
    int d = 1;
    while (d < 20 && n >= kPotencia10[d]) ++d;
    return d;
}

// The digit writers serve the texts (char16_t) and the record lines built as bytes (char).
template <class B>
void acrescenteDigitos(B& b, uint64_t n, int minimo = 1) {
    using C = typename B::value_type;
    char tmp[20];
    const int k = int(std::to_chars(tmp, tmp + sizeof tmp, n).ptr - tmp);
    for (int i = k; i < minimo; ++i) b.append(C('0'));
    for (int i = 0; i < k; ++i) b.append(C(tmp[i]));
}

QString comoTexto(const Buffer& b) {
    return QString(reinterpret_cast<const QChar*>(b.constData()), b.size());
}

// A value as the system writes it before any format: at most 15 significant digits (longer ones
// rounded half away from zero), split into its whole part and its four decimals.
struct Decimal {
    bool negativo = false;
    uint64_t inteiro = 0;
    uint32_t fracao = 0;  // ten-thousandths, 0..9999
};

Decimal decomponha(Valor valor) {
    const int64_t bruto = valor.bruto();
    Decimal d;
    d.negativo = bruto < 0;
    uint64_t m = d.negativo ? 0 - uint64_t(bruto) : uint64_t(bruto);
    const int digitos = quantosDigitos(m);
    if (digitos > 15) {
        const uint64_t passo = kPotencia10[digitos - 15];
        const uint64_t resto = m % passo;
        m -= resto;
        if (resto * 2 >= passo) m += passo;
    }
    d.inteiro = m / 10000;
    d.fracao = uint32_t(m % 10000);
    return d;
}

// The value's normalised text with the given decimals (0..6): its plain text cut or padded.
template <class B>
void escrevaNormalizadoEm(B& b, Valor valor, int casas, typename B::value_type virgula) {
    using C = typename B::value_type;
    const Decimal d = decomponha(valor);
    if (d.negativo) b.append(C('-'));
    acrescenteDigitos(b, d.inteiro);
    b.append(virgula);
    const C fracao[4] = {C('0' + d.fracao / 1000), C('0' + d.fracao / 100 % 10), C('0' + d.fracao / 10 % 10),
                         C('0' + d.fracao % 10)};
    for (int i = 0; i < casas; ++i) b.append(i < 4 ? fracao[i] : C('0'));
}

QString escrevaNormalizado(Valor valor, int casas, char16_t virgula) {
    Buffer b;
    escrevaNormalizadoEm(b, valor, casas, virgula);
    return comoTexto(b);
}

// The plain text: no trailing zeros, no comma for a whole number.
template <class B>
void escrevaLivre(const Decimal& d, typename B::value_type virgula, B& b) {
    using C = typename B::value_type;
    if (d.negativo) b.append(C('-'));
    acrescenteDigitos(b, d.inteiro);
    if (d.fracao == 0) return;
    uint32_t fracao = d.fracao;
    int casas = 4;
    while (fracao % 10 == 0) {
        fracao /= 10;
        --casas;
    }
    b.append(virgula);
    acrescenteDigitos(b, fracao, casas);
}

void acrescenteMilhares(Buffer& b, uint64_t inteiro) {
    Buffer digitos;
    acrescenteDigitos(digitos, inteiro);
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        if (i > 0 && (digitos.size() - i) % 3 == 0) b.append(u'.');
        b.append(digitos[i]);
    }
}

// The money mask "###,###,###,###,##0.00" (or .000): thousands dots, the value rounded half away
// from zero to its decimals; the decimal comma written as the given separator.
QString escrevaMascara(Valor valor, int casas, QChar separador) {
    const int64_t bruto = valor.bruto();
    const bool negativo = bruto < 0;
    const uint64_t m = negativo ? 0 - uint64_t(bruto) : uint64_t(bruto);
    const uint64_t passo = kPotencia10[4 - casas];
    const uint64_t q = (m + passo / 2) / passo;  // m < 2^63: no overflow
    Buffer b;
    if (negativo && q != 0) b.append(u'-');
    acrescenteMilhares(b, q / kPotencia10[casas]);
    b.append(separador.unicode());
    acrescenteDigitos(b, q % kPotencia10[casas], casas);
    return comoTexto(b);
}

// Normalising a typed money text to `casas` decimals, into `b`.
void normalize(QStringView entrada, int casas, Buffer& b) {
    b.clear();
    const QStringView texto = aparadoControles(entrada);
    if (texto.isEmpty()) {
        b.append(u"0,", 2);
        for (int i = 0; i < casas; ++i) b.append(u'0');
        return;
    }
    b.append(reinterpret_cast<const char16_t*>(texto.utf16()), texto.size());
    if (b[0] == u'.' || b[0] == u',')
        b.insert(b.begin(), u'0');
    else if (b[0] == u'-' && b.size() > 1 && (b[1] == u'.' || b[1] == u','))
        b.insert(b.begin() + 1, u'0');

    int virgulas = 0;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] == u'.') b[i] = u',';
        if (b[i] != u'-' && b[i] != u',' && !ehDigito(b[i])) {
            b.clear();
            b.append(u"0,00", 4);
            break;
        }
        if (b[i] == u',') ++virgulas;
    }
    // Only the last comma is the decimal one ("1.234,5").
    for (; virgulas > 1; --virgulas) {
        const qsizetype i = std::find(b.begin(), b.end(), u',') - b.begin();
        if (i < b.size()) b.remove(i);
    }

    qsizetype virgula = std::find(b.begin(), b.end(), u',') - b.begin();
    if (virgula == b.size()) {
        b.append(u',');
        for (int i = 0; i < casas; ++i) b.append(u'0');
        return;
    }
    if (virgula == 0) {
        b.insert(b.begin(), u'0');
        ++virgula;
    }
    const qsizetype decimais = b.size() - virgula - 1;
    if (decimais < casas)
        for (qsizetype i = decimais; i < casas; ++i) b.append(u'0');
    else if (decimais > casas)
        b.resize(virgula + 1 + casas);  // cut, never rounded
}

QString normalizeTexto(const QString& texto, int casas) {
    Buffer b;
    normalize(texto, casas, b);
    return comoTexto(b);
}

// Converts a normalised text of at most 16 characters; a "-" out of first place fails.
bool convertaNormalizado(const Buffer& b, int64_t& bruto) {
    qsizetype i = 0;
    const bool negativo = !b.isEmpty() && b[0] == u'-';
    if (negativo) ++i;
    int64_t inteiro = 0;
    for (; i < b.size() && b[i] != u','; ++i) {
        if (!ehDigito(b[i])) return false;
        inteiro = inteiro * 10 + (b[i] - u'0');
    }
    int64_t fracao = 0;
    int casas = 0;
    for (++i; i < b.size(); ++i, ++casas) {
        if (!ehDigito(b[i])) return false;
        fracao = fracao * 10 + (b[i] - u'0');
    }
    if (casas > 4) return false;  // not reached: the readers keep four decimals at most
    const int64_t m = inteiro * 10000 + fracao * int64_t(kPotencia10[4 - casas]);
    bruto = negativo ? -m : m;
    return true;
}

Valor leiaValor(const QString& texto, int casas, bool soBrancos, bool* ok) {
    if (ok) *ok = true;
    Buffer semMais;
    semMais.reserve(texto.size());
    for (QChar c : texto)
        if (c.unicode() != u'+') semMais.append(c.unicode());
    QStringView v(semMais.constData(), semMais.size());
    v = soBrancos ? aparadoBrancos(v) : aparadoControles(v);
    // Leading zeros go before normalising, which keeps the 16-character rule about digits that count.
    if (!v.isEmpty() && v.front() == u'0') {
        qsizetype i = 0;
        while (i < v.size() && v[i] == u'0') ++i;
        v = i == v.size() ? v.left(1) : v.sliced(i);
    }
    Buffer b;
    normalize(v, casas, b);
    if (b.size() > 16) return Valor();
    int64_t bruto = 0;
    if (!convertaNormalizado(b, bruto)) {
        if (ok) *ok = false;
        return Valor();
    }
    return Valor::deBruto(bruto);
}

// Digits after an optional "-", nothing else; the text "-" alone passes.
bool inteiroValido(QStringView texto) {
    if (texto.isEmpty()) return false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (!ehDigito(c) && !(c == u'-' && i == 0)) return false;
    }
    return true;
}

// The magnitude of a valid integer text, stopping at `teto` (anything above reads as over it).
uint64_t magnitude(QStringView texto, uint64_t teto) {
    uint64_t n = 0;
    for (QChar c : texto) {
        if (c.unicode() == u'-') continue;
        n = n * 10 + (c.unicode() - u'0');
        if (n > teto) return teto + 1;
    }
    return n;
}

// n / d rounded to the nearest integer, a half to the even neighbour.
int64_t divisaoArredondadaPar(int64_t n, int64_t d) {
    int64_t q = n / d;
    const int64_t r = n % d;
    const int64_t dobro = 2 * (r < 0 ? -r : r);
    if (dobro > d || (dobro == d && (q & 1))) q += n < 0 ? -1 : 1;
    return q;
}

// A value from exact arithmetic, or none when it left the range.
bool cabe(__int128 n) {
    return n >= std::numeric_limits<int64_t>::min() && n <= std::numeric_limits<int64_t>::max();
}

// A rate or percentage turned into a fraction of four decimals (18 gives 0,1800).
__int128 fracao(Valor percentual) { return percentual.divididoPor(Valor::deInteiro(100)).bruto(); }

// numerador / denominador in ten-thousandths, cut toward zero to two decimals; 0 when the
// computation fails (denominator 0 or out of range).
Valor corteDuasCasas(__int128 numerador, __int128 denominador) {
    if (denominador == 0) return Valor();
    const __int128 centesimos = numerador / (denominador * 100);
    const __int128 bruto = centesimos * 100;
    return cabe(bruto) ? Valor::deBruto(int64_t(bruto)) : Valor();
}

bool multiplique(__int128 a, __int128 b, __int128& produto) {
    return !__builtin_mul_overflow(a, b, &produto);
}

}  // namespace

// Checks on number texts.

bool SoDigitos(const QString& texto) {
    if (texto.isEmpty()) return false;
    for (QChar c : texto)
        if (!ehDigito(c.unicode())) return false;
    return true;
}

bool NumeroInteiroValido(const QString& texto) { return inteiroValido(texto); }

bool NumeroValido(const QString& texto) {
    if (texto.isEmpty()) return false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (!ehDigito(c) && c != u'.' && c != u',' && !(c == u'-' && i == 0)) return false;
    }
    return true;
}

QString TireZerosEsquerda(const QString& texto) {
    if (texto.isEmpty() || texto.front() != u'0') return texto;
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == u'0') ++i;
    return i == texto.size() ? QStringLiteral("0") : texto.sliced(i);
}

bool NumeroPar(int64_t numero) { return numero % 2 == 0; }

// Texts to values.

Valor TextoToValor(const QString& texto, bool* ok) { return leiaValor(texto, 2, true, ok); }
Valor TextoToValor3Dec(const QString& texto, bool* ok) { return leiaValor(texto, 3, false, ok); }
Valor TextoToValor4Dec(const QString& texto, bool* ok) { return leiaValor(texto, 4, false, ok); }

Valor TextoInteiroToValor(const QString& texto) {
    if (!inteiroValido(texto)) return Valor();
    constexpr uint64_t kMaiorInteiro = uint64_t(Valor::Maximo / Valor::Escala);
    const uint64_t n = magnitude(texto, kMaiorInteiro);
    if (n > kMaiorInteiro) return Valor();
    const int64_t inteiro = texto.front() == u'-' ? -int64_t(n) : int64_t(n);
    return Valor::deInteiro(inteiro);
}

// Typed money texts to their normalised form.

QString NormalizeTextoValor(const QString& texto) { return normalizeTexto(texto, 2); }
QString NormalizeTextoValor3Dec(const QString& texto) { return normalizeTexto(texto, 3); }
QString NormalizeTextoValor4Dec(const QString& texto) { return normalizeTexto(texto, 4); }
QString NormalizeTextoValor6Dec(const QString& texto) { return normalizeTexto(texto, 6); }

// Values to texts.

QString ValorToTexto(Valor valor) { return escrevaNormalizado(valor, 2, u','); }
QString ValorToTexto3Dec(Valor valor) { return escrevaNormalizado(valor, 3, u','); }
QString ValorToTexto4Dec(Valor valor) { return escrevaNormalizado(valor, 4, u','); }
QString ValorToTextoPonto(Valor valor) { return escrevaNormalizado(valor, 2, u'.'); }
QString ValorToTextoPonto3Dec(Valor valor) { return escrevaNormalizado(valor, 3, u'.'); }
QString ValorToTextoPonto4Dec(Valor valor) { return escrevaNormalizado(valor, 4, u'.'); }

QString FloatToTexto6Dec(double valor) {
    // The plain text of a floating value: 15 significant digits, never an exponent.
    Buffer b;
    char cientifico[40];
    const auto r = std::to_chars(cientifico, cientifico + sizeof cientifico, valor,
                                 std::chars_format::scientific, 14);
    if (!std::isfinite(valor) || r.ec != std::errc()) return QStringLiteral("0,000000");
    const char* p = cientifico;
    const bool negativo = *p == '-';
    if (negativo) ++p;
    char digitos[15];
    int n = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') digitos[n++] = *p;
    int expoente = 0;
    std::from_chars(p + 1 + (p[1] == '+'), r.ptr, expoente);
    while (n > 1 && digitos[n - 1] == '0') --n;
    if (digitos[0] == '0') {
        n = 1;
        expoente = 0;
    } else if (negativo) {
        b.append(u'-');
    }
    // digitos[0] stands at 10^expoente.
    if (expoente < 0) {
        b.append(u"0,", 2);
        for (int i = -1; i > expoente; --i) b.append(u'0');
        for (int i = 0; i < n; ++i) b.append(char16_t(digitos[i]));
    } else {
        for (int i = 0; i <= expoente; ++i) b.append(i < n ? char16_t(digitos[i]) : u'0');
        if (n > expoente + 1) {
            b.append(u',');
            for (int i = expoente + 1; i < n; ++i) b.append(char16_t(digitos[i]));
        }
    }
    Buffer normalizado;
    normalize(QStringView(b.constData(), b.size()), 6, normalizado);
    return comoTexto(normalizado);
}

QString ValorToTextoLivre(Valor valor) {
    Buffer b;
    escrevaLivre(decomponha(valor), u',', b);
    return comoTexto(b);
}

namespace {

// The bytes written straight at the caller's place: a catalogue's walk writes eight amounts per
// product, and a growable buffer's checks cost more than the digits.
struct BytesNoLugar {
    using value_type = char;
    char* d;
    int n = 0;
    void append(char c) { d[n++] = c; }
};

}  // namespace

int EscrevaValorTexto(char* destino, Valor valor, int casas) {
    BytesNoLugar b{destino};
    if (casas < 0) escrevaLivre(decomponha(valor), ',', b);
    else escrevaNormalizadoEm(b, valor, casas, ',');
    return b.n;
}

QString ValorToTextoMin3Dec(Valor valor) {
    const Decimal d = decomponha(valor);
    Buffer b;
    escrevaLivre(d, u',', b);
    if (d.fracao == 0)
        b.append(u",000", 4);
    else if (d.fracao % 100 == 0)
        b.append(d.fracao % 1000 == 0 ? u"00" : u"0", d.fracao % 1000 == 0 ? 2 : 1);
    return comoTexto(b);
}

// The 6-decimal text without its trailing zeros is the plain text itself.
QString ValorToTexto6DecLimpo(Valor valor) { return ValorToTextoLivre(valor); }

QString ValorToTexto6DecLimpoPonto(Valor valor) {
    Buffer b;
    escrevaLivre(decomponha(valor), u'.', b);
    return comoTexto(b);
}

QString ValorToTextoLargura(int largura, Valor valor) {
    const QString livre = ValorToTextoLivre(valor);
    if (largura <= 0) return livre;
    if (livre.size() >= largura) return livre.left(largura);
    return livre.rightJustified(largura, u'0');
}

QString ValorToTextoMascara(Valor valor) { return escrevaMascara(valor.corte(2), 2, u','); }

QString ValorToTexto2DecSeparador(QChar separador, Valor valor) {
    return escrevaMascara(valor, 2, separador);
}

QString ValorToTexto3DecSeparador(QChar separador, Valor valor) {
    return escrevaMascara(valor, 3, separador);
}

QString ValorToTextoMilhar(int modoDecimais, Valor valor) {
    const Decimal d = decomponha(valor);
    char16_t decimais[4] = {char16_t(u'0' + d.fracao / 1000), char16_t(u'0' + d.fracao / 100 % 10),
                            char16_t(u'0' + d.fracao / 10 % 10), char16_t(u'0' + d.fracao % 10)};
    int casas = 0;
    if (modoDecimais >= 1 && modoDecimais <= 89) {
        casas = qMin(modoDecimais, 4);
    } else if (modoDecimais >= 90) {
        casas = 4;
        while (casas > 0 && decimais[casas - 1] == u'0') --casas;
        const int minimo = modoDecimais == '[' ? 1 : modoDecimais == '\\' ? 2 : modoDecimais == ']' ? 3 : 0;
        casas = qMax(casas, minimo);  // the digits past the trailing zeros are zeros
    }
    Buffer b;
    if (d.negativo) b.append(u'-');
    acrescenteMilhares(b, d.inteiro);
    if (casas > 0) {
        b.append(u',');
        b.append(decimais, casas);
    }
    return comoTexto(b);
}

int32_t ValorToInteiro(Valor valor, bool* ok) {
    const int64_t inteiro = valor.parteInteira();
    const bool cabeInt = inteiro >= std::numeric_limits<int32_t>::min() &&
                         inteiro <= std::numeric_limits<int32_t>::max();
    if (ok) *ok = cabeInt;
    return cabeInt ? int32_t(inteiro) : 0;
}

bool ValorInteiro(Valor valor) { return valor.bruto() % Valor::Escala == 0; }

Valor TrunqueValor(int digitosInteiros, int decimais, Valor valor) {
    const QString texto = ValorToTexto4Dec(valor);
    const qsizetype virgula = texto.indexOf(u',');
    QString inteiro = texto.left(virgula);
    if (digitosInteiros <= 0)
        inteiro = QStringLiteral("0");
    else if (inteiro.size() > digitosInteiros)
        inteiro = inteiro.right(digitosInteiros);
    const QString fracao = decimais <= 0 ? QStringLiteral("0") : texto.mid(virgula + 1, qMin(decimais, 4));
    return TextoToValor3Dec(inteiro + u',' + fracao);
}

// Texts reformatted through their value.

QString FormateTextoValor(const QString& texto) { return ValorToTexto(TextoToValor(texto)); }
QString FormateTextoValor3Dec(const QString& texto) {
    return ValorToTexto3Dec(TextoToValor3Dec(texto));
}
QString FormateTextoValor4Dec(const QString& texto) {
    return ValorToTexto4Dec(TextoToValor4Dec(texto));
}
QString FormateTextoMilhar(const QString& texto, int modoDecimais) {
    return ValorToTextoMilhar(modoDecimais, TextoToValor4Dec(texto));
}

// Integers.

int32_t TextoToInteiro(const QString& texto) {
    if (!inteiroValido(texto) || texto == u"-") return 0;
    constexpr uint64_t kMaior = std::numeric_limits<int32_t>::max();
    const uint64_t n = magnitude(texto, kMaior);
    if (n > kMaior) return 0;  // so -2147483648 gives 0 too
    return texto.front() == u'-' ? -int32_t(n) : int32_t(n);
}

QString IntToStrZeros(int largura, int64_t numero) {
    if (numero < 0) return QString::number(numero);
    if (largura <= 0) return QString();
    Buffer b;
    acrescenteDigitos(b, uint64_t(numero), largura);
    return comoTexto(b).left(largura);
}

int32_t CalculePercentual(int32_t valor, int32_t percentual) {
    return int32_t(divisaoArredondadaPar(int64_t(valor) * percentual, 100));
}

QString ByteToBinario(uint8_t b) {
    QString saida(8, u'0');
    for (int i = 0; i < 8; ++i)
        if (b & (0x80 >> i)) saida[i] = u'1';
    return saida;
}

QString ByteToHex(uint8_t b) { return QString::number(b, 16).toUpper().rightJustified(2, u'0'); }

QString WordToHex(uint16_t w) { return QString::number(w, 16).toUpper().rightJustified(4, u'0'); }

QString IntToHexSemZeros(uint32_t n) { return QString::number(n, 16).toUpper(); }

QString ReturnCodigosHexaPosicao(int posicao) {
    if (posicao < 1 || posicao > 64) return QString();
    QString saida;
    saida.reserve(11);
    for (int codigo = 4 * posicao - 3; codigo <= 4 * posicao; ++codigo) {
        if (!saida.isEmpty()) saida.append(u',');
        // The automation numbers its 256th code "1G", one past "FF".
        saida.append(codigo == 256 ? QStringLiteral("1G")
                                   : QString::number(codigo, 16).toUpper().rightJustified(2, u'0'));
    }
    return saida;
}

// Rounding and amounts.

Valor ArredondeValor(int modo, Valor valor) {
    // Rounded on the magnitude, so a negative value rounds as its positive twin.
    const int64_t bruto = valor.bruto();
    const bool negativo = bruto < 0;
    const __int128 m = negativo ? -__int128(bruto) : __int128(bruto);
    __int128 r;
    switch (modo) {
        case 1:  // the second decimal decides the first
            r = m / 1000 * 1000 + (m / 100 % 10 >= 5 ? 1000 : 0);
            break;
        case 2:  // the third decides the second
            r = m / 100 * 100 + (m / 10 % 10 >= 5 ? 100 : 0);
            break;
        case 3:  // the fourth decides the third
            r = m / 10 * 10 + (m % 10 >= 5 ? 10 : 0);
            break;
        case 99:
            r = m / 100 * 100;
            break;
        default:
            return valor;
    }
    if (negativo) r = -r;
    return cabe(r) ? Valor::deBruto(int64_t(r)) : valor.corte(modo == 1 ? 1 : modo == 3 ? 3 : 2);
}

void CalculeQuantidadePeloTotal(Valor& quantidade, Valor total, Valor precoUnitario) {
    if (precoUnitario.bruto() <= 0) return;
    // The amounts are the four-decimal products the sale itself computes, so the quantity
    // found is one whose amount, as the till writes it, reaches the total.
    const auto valorDe = [&](Valor q) { return precoUnitario.vezes(q); };
    const Valor atual = valorDe(quantidade);
    if (atual == total && atual.corte(2) == total) return;
    const Valor milesimo = Valor::deBruto(10);
    Valor q = ArredondeValor(3, total.divididoPor(precoUnitario));
    // The quotient lands next to the answer; the walks are bounded all the same, so that an
    // amount out of the range cannot keep them going.
    for (int passo = 0; passo < 1000 && valorDe(q) < total; ++passo) q += milesimo;
    for (int passo = 0; passo < 1000 && valorDe(q - milesimo) >= total; ++passo) q -= milesimo;
    quantidade = q;
}

Valor CalculeImpostoPorDentro(Valor valor, Valor aliquota) {
    if (aliquota.bruto() <= 0) return Valor();
    const __int128 f = fracao(aliquota);
    __int128 numerador;
    if (!multiplique(valor.bruto(), f, numerador)) return Valor();
    return corteDuasCasas(numerador, Valor::Escala - f);
}

Valor CalculeImpostoPorDentroReduzido(Valor valor, Valor aliquota, Valor percentual) {
    if (aliquota.bruto() <= 0) return Valor();
    const __int128 f = fracao(aliquota);
    const __int128 g = fracao(percentual);
    __int128 numerador, denominador;
    if (!multiplique(valor.bruto(), f, numerador) ||
        !multiplique(numerador, Valor::Escala - g, numerador) ||
        !multiplique(Valor::Escala, Valor::Escala - f, denominador))
        return Valor();
    return corteDuasCasas(numerador, denominador);
}

Valor CalculeParcelaPercentual(Valor valor, Valor percentual) {
    if (percentual.bruto() <= 0 || percentual == Valor::deInteiro(100)) return valor;
    return corteDuasCasas(__int128(valor.bruto()) * fracao(percentual), Valor::Escala);
}
