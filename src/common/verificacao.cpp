#include "common/verificacao.h"

#include "common/codec.h"
#include "common/md5.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/verificacao_constantes.h"

#include <QVarLengthArray>

#include <array>

namespace K = ConstantesVerificacao;

namespace {

uint64_t mulMod(uint64_t a, uint64_t b, uint64_t m) {
    // Every record's check runs this per byte: a product that fits in 64 bits skips the slow
    // 128-bit remainder (the checks' primes are below 2^30, their multipliers far smaller).
    if ((a | b) >> 32 == 0) return a * b % m;
    return uint64_t((unsigned __int128)a * b % m);
}

// A parameter reduced into [0, m): negative ones were already replaced by their defaults.
uint64_t reduza(int64_t v, uint64_t m) {
    return uint64_t(v) % m;
}

QString zerosEsquerda(uint64_t n, int largura) {
    return QString::number(n).rightJustified(largura, u'0');
}

// Five characters of a check text, repeated when it is shorter.
QString cincoDigitos(const QString& controle) {
    if (controle.isEmpty()) return QString(5, u'0');
    QString s = controle;
    while (s.size() < 5) s += controle;
    return s.left(5);
}

QString base36(uint64_t n, int largura) {
    static constexpr char digitos[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString s(largura, u'0');
    for (int i = largura - 1; i >= 0; --i) {
        s[i] = QChar(digitos[n % 36]);
        n /= 36;
    }
    return s;
}

QString substituaHex(const QString& texto, const char* tabela) {
    if (texto.isEmpty()) return {};
    const QByteArray hex = Md5::deBytes(Codec::paraWin1252(texto));
    QString codigo;
    codigo.reserve(hex.size());
    for (char h : hex) codigo += QChar(tabela[h <= '9' ? h - '0' : h - 'a' + 10]);
    return codigo;
}

// The range a scrambled character moves along: digits, capitals or small letters.
bool faixa(char16_t c, char16_t& base, int& tamanho) {
    if (c >= u'0' && c <= u'9') { base = u'0'; tamanho = 10; return true; }
    if (c >= u'A' && c <= u'Z') { base = u'A'; tamanho = 26; return true; }
    if (c >= u'a' && c <= u'z') { base = u'a'; tamanho = 26; return true; }
    return false;
}

QString desloque(const QString& texto, int largura, int sentido) {
    const int w = int(((int64_t(largura) % 1000) + 1000) % 1000);
    QString r = texto;
    for (int i = 0; i < r.size(); ++i) {
        char16_t base;
        int tamanho;
        if (!faixa(r[i].unicode(), base, tamanho)) continue;
        // From 1 to the range's size less one: no character stays in place.
        const int passo =
            1 + (K::EmbaralheDeslocamentos[(i + w) % K::EmbaralheDeslocamentos.size()] +
                 w * K::EmbaralheMultLargura) % (tamanho - 1);
        const int pos = (r[i].unicode() - base + sentido * passo + tamanho) % tamanho;
        r[i] = QChar(char16_t(base + pos));
    }
    return r;
}

// The bytes the codes stand for; false when a group is not a code of 000 to 255.
bool leiaCodigos(QStringView digitos, QByteArray& bytes) {
    bytes.clear();
    if (digitos.size() % 3 != 0) return false;
    for (qsizetype i = 0; i < digitos.size(); i += 3) {
        bool ok = false;
        const int c = digitos.mid(i, 3).toInt(&ok);
        if (!ok || c < 0 || c > 255) return false;
        bytes += char(c);
    }
    return true;
}

bool soDigitos(QStringView s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

namespace {

// The two running values of a check text over the text's bytes; the first is left out when only
// the second is asked for (comPrimeira false), as the record check numbers take their digits
// from the second alone.
struct Controle {
    uint64_t a = K::ControleSementeA, b = K::ControleSementeB;
};

// Each running value stays below its prime (under 2^30) and the multipliers are small, so the
// product and the byte's term add up below 2^64: one remainder per step gives what a remainder
// of the product and one of the sum gave (every record written runs this over its text).
static_assert(K::ControlePrimoA < (1ull << 30) && K::ControlePrimoB < (1ull << 30) &&
              K::ControleMultA < (1ull << 17) && K::ControleMultB < (1ull << 17));

uint64_t potencia(uint64_t base, uint64_t expoente, uint64_t primo) {
    uint64_t r = 1;
    for (; expoente; expoente >>= 1, base = base * base % primo)
        if (expoente & 1) r = r * base % primo;
    return r;
}

// The running value v(i+1) = (v(i) * mult + termo(i)) mod primo over n steps from semente. It is
// the polynomial semente * mult^n + sum of termo(i) * mult^(n-1-i), so a long text is taken as four
// stretches worked side by side (each step waits on the one before it; four chains keep the
// processor busy) and joined by their powers of mult. termo(i) stays below 2^40.
template <uint64_t Mult, uint64_t Primo, class Termo>
uint64_t valorCorrente(uint64_t semente, qsizetype n, const Termo& termo) {
    if (n < 32) {
        uint64_t v = semente;
        for (qsizetype i = 0; i < n; ++i) v = (v * Mult + termo(i)) % Primo;
        return v;
    }
    const qsizetype q = n / 4;
    uint64_t v0 = semente, v1 = 0, v2 = 0, v3 = 0;
    for (qsizetype j = 0; j < q; ++j) {
        v0 = (v0 * Mult + termo(j)) % Primo;
        v1 = (v1 * Mult + termo(q + j)) % Primo;
        v2 = (v2 * Mult + termo(2 * q + j)) % Primo;
        v3 = (v3 * Mult + termo(3 * q + j)) % Primo;
    }
    for (qsizetype i = 4 * q; i < n; ++i) v3 = (v3 * Mult + termo(i)) % Primo;
    // The stretch of v1 ends n - 2q steps before the end, v0's n - q, v2's n - 3q.
    const uint64_t resto = uint64_t(n - 4 * q);
    const uint64_t m2 = potencia(Mult, uint64_t(q) + resto, Primo);
    const uint64_t m1 = m2 * potencia(Mult, uint64_t(q), Primo) % Primo;
    const uint64_t m0 = m1 * potencia(Mult, uint64_t(q), Primo) % Primo;
    return (v0 * m0 % Primo + v1 * m1 % Primo + v2 * m2 % Primo + v3) % Primo;
}

Controle calculeControle(QByteArrayView bytes, int p1, int p2, bool comPrimeira) {
    const uint64_t q1 = reduza(p1 <= 0 ? 1 : p1, K::ControlePrimoA);
    const uint64_t q2 = reduza(p2 <= 0 ? 2 : p2, K::ControlePrimoB);
    const auto* d = reinterpret_cast<const uint8_t*>(bytes.data());
    Controle r;
    if (comPrimeira)
        r.a = valorCorrente<K::ControleMultA, K::ControlePrimoA>(r.a, bytes.size(), [&](qsizetype i) {
            const uint64_t peso = K::ControlePesos[size_t(i) % K::ControlePesos.size()];
            return ((uint64_t(d[i]) + 1) * (peso + q1) + uint64_t(i)) % K::ControlePrimoA;
        });
    r.b = valorCorrente<K::ControleMultB, K::ControlePrimoB>(r.b, bytes.size(), [&](qsizetype i) {
        const uint64_t mascara = K::ControleMascaras[size_t(i) % K::ControleMascaras.size()];
        return (uint64_t(d[i]) ^ mascara) * (q2 + uint64_t(i % 97) + 1);
    });
    return r;
}

// The upper-case of each Windows-1252 byte as the check numbers take their texts (accented
// letters too), the byte of the character CaractereMaiusculo gives.
const std::array<uint8_t, 256>& maiusculas1252() {
    static const std::array<uint8_t, 256> tabela = [] {
        std::array<uint8_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const int m = Codec::paraByte(CaractereMaiusculo(Codec::deByte(uint8_t(b))));
            t[size_t(b)] = uint8_t(m < 0 ? '?' : m);
        }
        return t;
    }();
    return tabela;
}

}  // namespace

QString ReturnCodigoControle(const QString& texto, int p1, int p2) {
    if (texto.isEmpty()) return QStringLiteral("0");
    const Controle c = calculeControle(Codec::paraWin1252(texto), p1, p2, true);
    return QString::number(c.a + 1) + zerosEsquerda(c.b, 9);
}

QString ReturnCodigoControleAntigo(const QString& texto, int p1, int p2) {
    if (texto.isEmpty()) return QStringLiteral("0");
    const uint64_t q1 = reduza(p1 <= 0 ? 1 : p1, K::AntigoPrimoA);
    const uint64_t q2 = reduza(p2 <= 0 ? 2 : p2, K::AntigoPrimoA);
    const QByteArray bytes = Codec::paraWin1252(texto);
    uint64_t s = K::AntigoSemente, t = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uint64_t c = uint8_t(bytes[i]);
        const uint64_t posicao = (uint64_t(i) + 1 + q1) % K::AntigoPrimoA;
        s = (s + mulMod(mulMod(c, posicao, K::AntigoPrimoA), q2, K::AntigoPrimoA) +
             K::AntigoPesos[i % K::AntigoPesos.size()]) %
            K::AntigoPrimoA;
        t = (mulMod(t, K::AntigoMult, K::AntigoPrimoB) + c + q1) % K::AntigoPrimoB;
    }
    return QString::number(s + 1) + zerosEsquerda(t, 9);
}

namespace {

// The second value of the record checks' texts (their parameters fixed) as the polynomial the
// running value is: semente * mult^n + sum of termo(i) * mult^(n-1-i). Each term is below 2^15
// and each power below 2^30, so a text of up to Maximo bytes sums without a remainder and takes
// one at the end instead of one per byte (every product of a catalogue walk is checked).
class SegundoValorNumerico {
public:
    static constexpr qsizetype Maximo = 512;

    SegundoValorNumerico() {
        const uint64_t q2 = reduza(K::NumericoP2, K::ControlePrimoB);
        uint64_t p = 1;
        for (qsizetype i = 0; i <= Maximo; ++i) {
            potencias_[size_t(i)] = p;
            p = p * K::ControleMultB % K::ControlePrimoB;
        }
        for (qsizetype i = 0; i < Maximo; ++i) {
            mascaras_[size_t(i)] = K::ControleMascaras[size_t(i) % K::ControleMascaras.size()];
            fatores_[size_t(i)] = uint32_t(q2 + uint64_t(i % 97) + 1);
        }
    }

    // The bytes after maiuscula (the capitals table); n at most Maximo.
    uint64_t operator()(const uint8_t* d, qsizetype n, const std::array<uint8_t, 256>& maiuscula) const {
        static_assert(Maximo * (255ull * (K::NumericoP2 + 97)) * K::ControlePrimoB < (1ull << 63));
        uint64_t soma = 0;
        const uint64_t* potencia = potencias_.data() + n - 1;
        for (qsizetype i = 0; i < n; ++i)
            soma += uint64_t(uint32_t(maiuscula[d[i]] ^ mascaras_[size_t(i)]) * fatores_[size_t(i)]) * potencia[-i];
        return (K::ControleSementeB * potencias_[size_t(n)] + soma % K::ControlePrimoB) % K::ControlePrimoB;
    }

private:
    std::array<uint64_t, Maximo + 1> potencias_{};
    std::array<uint8_t, Maximo> mascaras_{};
    std::array<uint32_t, Maximo> fatores_{};
};

// The check text of a non-empty text ends in the second value's nine digits: the seven before the
// last are the number, so the first value is not worked out.
int32_t codigoNumerico(uint64_t segundo) { return int32_t(segundo / 10 % 10'000'000); }

int32_t codigoNumerico(QByteArrayView maiusculas) {
    return codigoNumerico(calculeControle(maiusculas, K::NumericoP1, K::NumericoP2, false).b);
}

}  // namespace

int32_t ReturnCodigoNumericoTexto(const QString& texto) {
    if (texto.isEmpty()) return 0;
    return codigoNumerico(Codec::paraWin1252(UpperCaseAcentuado(texto)));
}

int32_t ReturnCodigoNumericoBytes(QByteArrayView bytes) {
    if (bytes.isEmpty()) return 0;
    // Each byte is one Windows-1252 character, so its capital is the table's byte.
    const std::array<uint8_t, 256>& maiuscula = maiusculas1252();
    if (bytes.size() <= SegundoValorNumerico::Maximo) {
        static const SegundoValorNumerico segundo;
        return codigoNumerico(segundo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), maiuscula));
    }
    QVarLengthArray<char, 512> texto(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) texto[i] = char(maiuscula[uint8_t(bytes[i])]);
    return codigoNumerico(QByteArrayView(texto.constData(), texto.size()));
}

QString ReturnCodigoVerificador(const QString& texto, int digitos) {
    const int d = digitos <= 0 ? 1 : (digitos > 8 ? 8 : digitos);
    if (texto.isEmpty()) return QString(d, u'0');
    // Worked modulo 10^d with a multiplier and weights prime to 10, so that one changed digit
    // always changes the code.
    uint64_t modulo = 1;
    for (int i = 0; i < d; ++i) modulo *= 10;
    const QByteArray bytes = Codec::paraWin1252(texto);
    uint64_t h = K::VerificadorSemente % modulo;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uint64_t c = uint8_t(bytes[i]);
        h = (h * K::VerificadorMult + c * K::VerificadorPesos[i % K::VerificadorPesos.size()] +
             uint64_t(i) + 1) %
            modulo;
    }
    return zerosEsquerda(h, d);
}

int32_t ReturnHashTexto(const QString& texto) {
    if (texto.isEmpty()) return 1;
    const QByteArray bytes = Codec::paraWin1252(UpperCaseAcentuado(texto));
    uint32_t h = K::HashTextoSemente ^ (uint32_t(bytes.size()) * K::HashTextoMultComprimento);
    for (char b : bytes) {
        h ^= uint8_t(b);
        h *= K::HashTextoPrimo;
    }
    return int32_t(h & 0x7FFFFFFFu);
}

int32_t ReturnCodigoSenha(const QString& senha) {
    const QByteArray bytes = Codec::paraWin1252(TireEspacosDireita(senha.left(10)));
    if (bytes.isEmpty()) return 0;
    uint64_t h = K::SenhaSemente;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        h = (h * K::SenhaMult + uint64_t(uint8_t(bytes[i])) * K::SenhaPesos[i]) % K::SenhaPrimo;
    return int32_t(h == 0 ? 1 : h);
}

QString ReturnHashSenha(const QString& texto, QChar ignorado, int32_t divisor) {
    const int byteIgnorado = Codec::paraByte(ignorado);
    const uint64_t d = divisor == 0 ? 1 : uint64_t(divisor < 0 ? -int64_t(divisor) : divisor);
    uint64_t h = K::HashSenhaSemente ^ (d * K::HashSenhaMultDivisor);
    uint64_t g = d % K::HashSenhaPrimoPosicional;
    uint64_t posicao = 0;
    for (char b : Codec::paraWin1252(texto)) {
        const int c = uint8_t(b);
        if (c == byteIgnorado) continue;
        ++posicao;
        h = (h ^ uint64_t(c)) * K::HashSenhaPrimo;
        g = (mulMod(g, 131, K::HashSenhaPrimoPosicional) + uint64_t(c) * posicao) %
            K::HashSenhaPrimoPosicional;
    }
    uint64_t m = h ^ (g * K::HashSenhaPrimo);
    m ^= m >> 31;
    m *= K::HashSenhaPrimo;
    m ^= m >> 29;
    uint64_t modulo = 1;
    for (int i = 0; i < K::HashSenhaDigitos; ++i) modulo *= 36;
    return base36(m % modulo, K::HashSenhaDigitos);
}

QString DeriveCodigoParceiroFidelidade(const QString& texto) {
    return substituaHex(texto, K::ParceiroFidelidadeTabela);
}

QString DeriveCodigoEncerranteVarnel(const QString& texto) {
    return substituaHex(texto, K::EncerranteVarnelTabela);
}

int64_t ReturnSomaPonderada(const QString& texto) {
    const QByteArray bytes = Codec::paraWin1252(texto);
    int64_t soma = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) soma += int64_t(i + 1) * uint8_t(bytes[i]);
    return soma;
}

QString MD5Texto(const QString& texto) {
    if (texto.isEmpty()) return {};
    return QString::fromLatin1(Md5::deBytes(Codec::paraWin1252(texto)));
}

QString TextoToCodigos(const QString& texto) {
    QString r;
    for (char b : Codec::paraWin1252(texto)) r += zerosEsquerda(uint8_t(b), 3);
    return r;
}

QString CodigosToTexto(const QString& digitos) {
    QByteArray bytes;
    for (qsizetype i = 0; i + 3 <= digitos.size(); i += 3) {
        bool ok = false;
        const int c = QStringView(digitos).mid(i, 3).toInt(&ok);
        if (ok && c >= 0 && c <= 255) bytes += char(c);
    }
    return Codec::deWin1252(bytes);
}

QString TextoToCodigosExcetoLetras(const QString& texto) {
    QString r;
    for (QChar ch : texto) {
        const char16_t c = ch.unicode();
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            r += ch;
        else
            r += TextoToCodigos(QString(ch));
    }
    return r;
}

QString EmbaralheTexto(const QString& texto, int largura) {
    return desloque(texto, largura, 1);
}

QString DesembaralheTexto(const QString& texto, int largura) {
    return desloque(texto, largura, -1);
}

QString EmbaralheTextoComControle(const QString& texto) {
    const QString embaralhado = EmbaralheTexto(texto, K::ComControleLargura);
    return embaralhado +
           cincoDigitos(ReturnCodigoControle(embaralhado, K::ComControleP1, K::ComControleP2));
}

QString EmbaralheTextoComControleLargo(const QString& texto, int /*largura*/) {
    // Through the codes and back, so the inner check sees what the reader will decode.
    const QString embaralhado =
        CodigosToTexto(TextoToCodigos(EmbaralheTexto(texto, K::LargoLargura)));
    const QString corpo =
        TextoToCodigos(ReturnLetrasAleatorias(K::LargoLetras)) + TextoToCodigos(embaralhado) +
        cincoDigitos(ReturnCodigoControle(embaralhado, K::LargoInternoP1, K::LargoInternoP2));
    return corpo + cincoDigitos(ReturnCodigoControle(corpo, K::LargoExternoP1, K::LargoExternoP2));
}

bool DesembaralheTextoComControle(const QString& embaralhado, int /*largura*/, QString& texto) {
    texto.clear();
    const qsizetype letras = 3 * K::LargoLetras;
    const qsizetype codigos = embaralhado.size() - letras - 10;
    if (codigos < 0 || codigos % 3 != 0 || !soDigitos(embaralhado)) return false;
    const QString corpo = embaralhado.left(embaralhado.size() - 5);
    if (embaralhado.right(5) !=
        cincoDigitos(ReturnCodigoControle(corpo, K::LargoExternoP1, K::LargoExternoP2)))
        return false;
    QByteArray bytes;
    if (!leiaCodigos(QStringView(corpo).mid(letras, codigos), bytes)) return false;
    const QString embaralhadoInterno = Codec::deWin1252(bytes);
    if (corpo.right(5) !=
        cincoDigitos(ReturnCodigoControle(embaralhadoInterno, K::LargoInternoP1, K::LargoInternoP2)))
        return false;
    texto = DesembaralheTexto(embaralhadoInterno, K::LargoLargura);
    return true;
}

bool CriptografeLinhas(const QStringList& origem, QStringList& destino, int largura) {
    destino.clear();
    for (const QString& linha : origem) {
        const QByteArray bytes = Codec::paraWin1252(linha);
        if (6 + 3 * bytes.size() > K::LinhaMaximo) {
            MostreInformacao(QStringLiteral("Tamanho de linha inválido para criptografia"));
            return false;
        }
        const QString sorte = ReturnDigitosAleatorios(2 + int(bytes.size()));
        const int r = sorte.left(2).toInt();
        QString codificada = sorte.left(2) +
                             zerosEsquerda(uint64_t(bytes.size() + r * K::LinhaMultComprimento) % 10000, 4);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const int chave = K::LinhaChave[(i + r) % K::LinhaChave.size()];
            const int v = (uint8_t(bytes[i]) + chave + int(i % 256) * K::LinhaMultPosicao + r) % 256;
            // One of three codes stands for each byte, chosen at random.
            const int vez = sorte[2 + i].digitValue() % 3;
            codificada += zerosEsquerda(uint64_t(v + 256 * vez), 3);
        }
        if (largura > 0 && codificada.size() < largura)
            codificada += ReturnDigitosAleatorios(largura - int(codificada.size()));
        destino.append(codificada);
    }
    return true;
}

bool DescriptografeLinhas(const QStringList& origem, QStringList& destino) {
    destino.clear();
    for (const QString& linha : origem) {
        if (linha.size() < 6 || !soDigitos(linha)) return false;
        const int r = QStringView(linha).left(2).toInt();
        const int campo = QStringView(linha).mid(2, 4).toInt();
        const int n = ((campo - r * K::LinhaMultComprimento) % 10000 + 10000) % 10000;
        if (6 + 3 * qsizetype(n) > linha.size()) return false;
        QByteArray bytes;
        bytes.reserve(n);
        for (int i = 0; i < n; ++i) {
            const int w = QStringView(linha).mid(6 + 3 * i, 3).toInt();
            if (w > 767) return false;
            const int chave = K::LinhaChave[(i + r) % K::LinhaChave.size()];
            const int b = ((w % 256) - chave - (i % 256) * K::LinhaMultPosicao - r) % 256;
            bytes += char((b + 256 * 8) % 256);
        }
        destino.append(Codec::deWin1252(bytes));
    }
    return true;
}
