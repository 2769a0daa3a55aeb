#include "fiscal/legal/campos_paf.h"

#include "common/calendario.h"
#include "common/texto.h"
#include "common/valores.h"

#include <cstring>
#include <type_traits>

namespace {

// The amount's digits (its comma left out) at destino, which has room for 32; how many.
int digitosCampo(int tipo, Valor valor, char* destino) {
    char texto[32];
    int n = 0;
    switch (tipo) {
    case 2: n = EscrevaValorTexto(texto, valor, 2); break;
    case 3: n = EscrevaValorTexto(texto, valor, 3); break;
    case 4:
    case 6: n = EscrevaValorTexto(texto, valor, 4); break;
    default: return -1;
    }
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (texto[i] != ',') destino[k++] = texto[i];
    if (tipo == 6) {
        destino[k++] = '0';
        destino[k++] = '0';
    }
    return k;
}

// The digits zero-filled on the left to the width, or their first `largura` when they do not fit.
template <class Texto>
void acrescenteCampo(Texto& texto, const char* digitos, int n, int largura) {
    const qsizetype inicio = texto.size();
    constexpr bool texto16 = std::is_same_v<Texto, QString>;
    if constexpr (texto16) texto.resize(inicio + largura, u'0');
    else texto.resize(inicio + largura, '0');
    auto* d = texto.data() + inicio;
    const int deslocamento = n > largura ? 0 : largura - n;
    for (int i = 0; i < std::min(n, largura); ++i) {
        if constexpr (texto16) d[deslocamento + i] = QLatin1Char(digitos[i]);
        else d[deslocamento + i] = digitos[i];
    }
}

// The amount's field at the end of texto; false when its digits are more than the width (the
// field then holds the first of them).
template <class Texto>
bool acrescenteValor(Texto& texto, int decimais, int largura, Valor absoluto) {
    char digitos[40];
    const int n = digitosCampo(decimais, absoluto, digitos);
    if (n < 0) return true;
    acrescenteCampo(texto, digitos, n, std::max(largura, 0));
    return n <= largura;
}

QString textoExcede(const QString& tipo, qsizetype coluna, const QString& valor, int largura) {
    return tipo + QStringLiteral(", colunas ") + QString::number(coluna) + '-' + QString::number(coluna + largura - 1) +
           QStringLiteral(": ") + valor + QStringLiteral(" não cabe em ") + QString::number(largura) +
           QStringLiteral(" posições");
}

}  // namespace

QString FormateCampoNumerico(int tipo, int largura, Valor valor, bool* cabe) {
    QString t;
    const bool coube = acrescenteValor(t, tipo, largura, valor);
    if (cabe) *cabe = coube;
    return t;
}

LinhaPAF::LinhaPAF(const QString& tipo) : tipo_(tipo) {
    // Room for the catalogue's records (P2, E2), built in one block; the stored lines keep it.
    texto_.reserve(128);
    texto_ += tipo;
}

void LinhaPAF::excede(const QString& valor, int largura) {
    if (falha_.isEmpty()) falha_ = textoExcede(tipo_, texto_.size() + 1, valor, largura);
}

LinhaPAF& LinhaPAF::a(const QString& texto, int largura) {
    if (largura < 0) {
        texto_ += texto;
        return *this;
    }
    const qsizetype inicio = texto_.size();
    texto_ += QStringView(texto).first(std::min<qsizetype>(texto.size(), largura));
    texto_.resize(inicio + largura, u' ');
    return *this;
}

LinhaPAF& LinhaPAF::n(int64_t inteiro, int largura) {
    const QString t = QString::number(inteiro < 0 ? -inteiro : inteiro);
    if (t.size() > largura) excede(t, largura);
    texto_ += t.rightJustified(largura, '0').left(largura);
    return *this;
}

LinhaPAF& LinhaPAF::v(int decimais, int largura, Valor valor) {
    const Valor absoluto = valor < Valor() ? -valor : valor;
    const qsizetype coluna = texto_.size() + 1;
    if (!acrescenteValor(texto_, decimais, largura, absoluto) && falha_.isEmpty())
        falha_ = textoExcede(tipo_, coluna, ValorToTexto(absoluto), largura);
    return *this;
}

LinhaPAF& LinhaPAF::d(int32_t dia) {
    texto_ += dia > 0 ? DataToAAAAMMDD(DiaSerialToData(dia)) : QStringLiteral("00000000");
    return *this;
}

LinhaPAF& LinhaPAF::dt(const QString& data) {
    texto_ += DataValida(data) ? DataToAAAAMMDD(data) : QStringLiteral("00000000");
    return *this;
}

LinhaPAF& LinhaPAF::h(int32_t segundos) {
    texto_ += SegundosToHora(segundos < 0 ? 0 : segundos).remove(':').left(6).rightJustified(6, '0');
    return *this;
}

LinhaPAF& LinhaPAF::c(const QString& documento) {
    const QString d = ReturnSoDigitos(documento);
    if (d.size() > 14) excede(d, 14);
    texto_ += d.rightJustified(14, '0').right(14);
    return *this;
}

LinhaBytesPAF::LinhaBytesPAF(const char* tipo) : tipo_(tipo) {
    texto_.reserve(256);
    texto_ = tipo;
}

void LinhaBytesPAF::recomece() {
    texto_.resize(std::strlen(tipo_));
    falha_.clear();
}

LinhaBytesPAF& LinhaBytesPAF::a(QByteArrayView bytes, int largura) {
    const qsizetype n = std::min<qsizetype>(bytes.size(), std::max(largura, 0));
    texto_.append(bytes.data(), size_t(n));
    texto_.append(size_t(std::max<qsizetype>(largura - n, 0)), ' ');
    return *this;
}

LinhaBytesPAF& LinhaBytesPAF::v(int decimais, int largura, Valor valor) {
    const Valor absoluto = valor < Valor() ? -valor : valor;
    const qsizetype coluna = qsizetype(texto_.size()) + 1;
    if (!acrescenteValor(texto_, decimais, largura, absoluto) && falha_.isEmpty())
        falha_ = textoExcede(QString::fromLatin1(tipo_), coluna, ValorToTexto(absoluto), largura);
    return *this;
}
