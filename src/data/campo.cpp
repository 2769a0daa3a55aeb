// Columns of a query's current row, converted to the program's types.
#include "common/codec.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/conexao.h"
#include "data/consulta_impl.h"
#include "data/transacao.h"

#include <QIODevice>

#include <cmath>
#include <cstring>
#include <functional>

using namespace Firebird;

namespace {

int64_t potencia10(int n) {
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

template <typename T>
T leia(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

QString decodifique(const char* p, qsizetype n, unsigned charset) {
    if (charset == CharsetUnicodeFss || charset == CharsetUtf8) return QString::fromUtf8(p, n);
    return Codec::deWin1252(QByteArrayView(p, n));
}

// Scaled integer to four decimals; further decimals are rounded half away from zero.
Valor escaladoParaValor(int64_t v, int escala) {
    if (escala >= -4) return Valor::deBruto(v * potencia10(4 + escala));
    const int64_t divisor = potencia10(-escala - 4);
    int64_t q = v / divisor;
    const int64_t r = v % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor) q += v < 0 ? -1 : 1;
    return Valor::deBruto(q);
}

}  // namespace

// What the column of the current row holds, read once per call.
namespace {

struct Leitura {
    const ColunaSQL* coluna = nullptr;
    const unsigned char* dado = nullptr;  // nullptr for NULL or when there is no value
};

}  // namespace

static Leitura leituraDe(const Consulta::Impl& d, int i) {
    Leitura l;
    if (i < 0 || i >= int(d.colunas.size()) || !d.temLinha || d.linha.empty()) return l;
    l.coluna = &d.colunas[size_t(i)];
    const short indicador = leia<short>(d.linha.data() + l.coluna->offsetNulo);
    if (indicador == 0) l.dado = d.linha.data() + l.coluna->offset;
    return l;
}

// The whole blob, in pieces, to the sink; false on a failure of the engine or of the sink.
static bool leiaBlob(const Consulta::Impl& d, const unsigned char* dado,
                     const std::function<bool(const char*, unsigned)>& destino) {
    Conexao* c = d.conexaoEfetiva();
    if (!c || !c->anexo() || !d.transacaoDaLinha) return false;
    ErroBD erro;
    ITransaction* tra = d.transacaoDaLinha->emUso(erro);
    if (!tra) return false;
    ISC_QUAD id = leia<ISC_QUAD>(dado);
    ChamadaServidor chamada(c);
    fb::Status st;
    IBlob* blob = c->anexo()->openBlob(&st, tra, &id, 0, nullptr);
    if (st.falhou()) return false;
    char buffer[32768];
    bool ok = true;
    for (;;) {
        unsigned lidos = 0;
        const int r = blob->getSegment(&st, sizeof buffer, buffer, &lidos);
        if (st.falhou()) { ok = false; break; }
        if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT) break;
        if (!destino(buffer, lidos)) { ok = false; break; }
    }
    fb::Status fim;
    blob->close(&fim);
    if (fim.falhou()) blob->release();
    return ok;
}

bool Campo::existe() const { return i_ >= 0; }

bool Campo::nulo() const { return leituraDe(*c_->d_, i_).dado == nullptr; }

QByteArray Campo::bytes() const {
    const Leitura l = leituraDe(*c_->d_, i_);
    if (!l.dado) return {};
    switch (l.coluna->tipo) {
    case SQL_TEXT: {
        QByteArray b(reinterpret_cast<const char*>(l.dado), l.coluna->tamanho);
        if (l.coluna->charset != CharsetOctets)
            while (b.endsWith(' ')) b.chop(1);
        return b;
    }
    case SQL_VARYING:
        return QByteArray(reinterpret_cast<const char*>(l.dado) + 2, leia<uint16_t>(l.dado));
    case SQL_BLOB: {
        QByteArray b;
        if (!leiaBlob(*c_->d_, l.dado, [&b](const char* p, unsigned n) {
                b.append(p, n);
                return true;
            }))
            return {};
        return b;
    }
    default:
        return Codec::paraWin1252(texto());
    }
}

bool Campo::copieBlob(QIODevice& destino) const {
    const Leitura l = leituraDe(*c_->d_, i_);
    if (!l.coluna) return false;
    if (!l.dado) return true;  // NULL: nothing to copy
    if (l.coluna->tipo != SQL_BLOB) {
        const QByteArray b = bytes();
        return destino.write(b) == b.size();
    }
    return leiaBlob(*c_->d_, l.dado,
                    [&destino](const char* p, unsigned n) { return destino.write(p, n) == qint64(n); });
}

QString Campo::texto() const {
    const Leitura l = leituraDe(*c_->d_, i_);
    if (!l.dado) return {};
    const ColunaSQL& c = *l.coluna;
    switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: {
        const QByteArray b = bytes();
        return decodifique(b.constData(), b.size(), c.tipo == SQL_BLOB ? CharsetWin1252 : c.charset);
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (c.escala >= 0) return QString::number(inteiro64());
        return ValorToTextoLivre(valor());
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QString::number(real(), 'g', 15).replace('.', ',');
    case SQL_TYPE_DATE: return data().toString(QStringLiteral("dd/MM/yyyy"));
    case SQL_TYPE_TIME: return hora().toString(QStringLiteral("HH:mm:ss"));
    case SQL_TIMESTAMP: return dataHora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case SQL_BOOLEAN: return BoolToTF(*l.dado != 0);
    default: return {};
    }
}

int64_t Campo::inteiro64() const {
    const Leitura l = leituraDe(*c_->d_, i_);
    if (!l.dado) return 0;
    const ColunaSQL& c = *l.coluna;
    int64_t v = 0;
    switch (c.tipo) {
    case SQL_SHORT: v = leia<int16_t>(l.dado); break;
    case SQL_LONG: v = leia<int32_t>(l.dado); break;
    case SQL_INT64: v = leia<int64_t>(l.dado); break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return int64_t(std::trunc(real()));
    case SQL_BOOLEAN: return *l.dado != 0;
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: return TextoToInteiro(texto().trimmed());
    default: return 0;
    }
    if (c.escala > 0) return v * potencia10(c.escala);
    return v / potencia10(-c.escala);
}

int32_t Campo::inteiro() const { return int32_t(inteiro64()); }

Valor Campo::valor() const {
    const Leitura l = leituraDe(*c_->d_, i_);
    if (!l.dado) return Valor();
    const ColunaSQL& c = *l.coluna;
    switch (c.tipo) {
    case SQL_SHORT: return escaladoParaValor(leia<int16_t>(l.dado), c.escala);
    case SQL_LONG: return escaladoParaValor(leia<int32_t>(l.dado), c.escala);
    case SQL_INT64: return escaladoParaValor(leia<int64_t>(l.dado), c.escala);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Valor::deBruto(std::llround(real() * double(Valor::Escala)));
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: return TextoToValor4Dec(texto());
    case SQL_BOOLEAN: return Valor::deInteiro(*l.dado != 0);
    default: return Valor();
    }
}

double Campo::real() const {
    const Leitura l = leituraDe(*c_->d_, i_);
    if (!l.dado) return 0;
    const ColunaSQL& c = *l.coluna;
    switch (c.tipo) {
    case SQL_FLOAT: return leia<float>(l.dado);
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return leia<double>(l.dado);
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const double escalado = c.tipo == SQL_SHORT ? leia<int16_t>(l.dado)
                                : c.tipo == SQL_LONG ? leia<int32_t>(l.dado)
                                                     : double(leia<int64_t>(l.dado));
        return escalado * std::pow(10.0, c.escala);
    }
    case SQL_TEXT:
    case SQL_VARYING: return texto().trimmed().replace(',', '.').toDouble();
    case SQL_BOOLEAN: return *l.dado != 0;
    default: return 0;
    }
}

QDate Campo::data() const {
    const Leitura l = leituraDe(*c_->d_, i_);
    if (!l.dado) return {};
    switch (l.coluna->tipo) {
    case SQL_TYPE_DATE: return fb::deDataISC(leia<ISC_DATE>(l.dado));
    case SQL_TIMESTAMP: return fb::deDataISC(leia<ISC_TIMESTAMP>(l.dado).timestamp_date);
    case SQL_TEXT:
    case SQL_VARYING: return QDate::fromString(texto().trimmed().left(10), QStringLiteral("dd/MM/yyyy"));
    default: return {};
    }
}

QTime Campo::hora() const {
    const Leitura l = leituraDe(*c_->d_, i_);
    if (!l.dado) return {};
    switch (l.coluna->tipo) {
    case SQL_TYPE_TIME: return fb::deHoraISC(leia<ISC_TIME>(l.dado));
    case SQL_TIMESTAMP: return fb::deHoraISC(leia<ISC_TIMESTAMP>(l.dado).timestamp_time);
    case SQL_TEXT:
    case SQL_VARYING: return QTime::fromString(texto().trimmed(), QStringLiteral("HH:mm:ss"));
    default: return {};
    }
}

QDateTime Campo::dataHora() const {
    const Leitura l = leituraDe(*c_->d_, i_);
    if (!l.dado) return {};
    switch (l.coluna->tipo) {
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE: {
        const QTime h = l.coluna->tipo == SQL_TIMESTAMP ? hora() : QTime(0, 0);
        return QDateTime(data(), h);
    }
    case SQL_TEXT:
    case SQL_VARYING:
        return QDateTime::fromString(texto().trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default: return {};
    }
}

ValorSQL Campo::valorSQL() const {
    const Leitura l = leituraDe(*c_->d_, i_);
    if (!l.dado) return {};
    switch (l.coluna->tipo) {
    case SQL_TEXT:
    case SQL_VARYING: return texto();
    case SQL_BLOB: return bytes();
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (l.coluna->escala == 0) return inteiro64();
        return valor();
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return real();
    case SQL_TYPE_DATE: return data();
    case SQL_TYPE_TIME: return hora();
    case SQL_TIMESTAMP: return dataHora();
    case SQL_BOOLEAN: return int64_t(*l.dado != 0);
    default: return {};
    }
}
