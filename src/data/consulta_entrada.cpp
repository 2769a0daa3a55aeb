// The input message of a query: each parameter goes in the type of the value bound to it, and the
// engine converts it to the parameter's own type.
#include "common/codec.h"
#include "data/consulta_impl.h"

#include <cstring>

using namespace Firebird;

namespace {

struct ValorEntrada {
    FormaEntrada forma;
    bool nulo = true;
    int64_t inteiro = 0;
    double real = 0;
    QByteArray bytes;
    ISC_DATE data = 0;
    ISC_TIME hora = 0;
};

// Text travels as VARCHAR of a length that changes seldom, so that the message is rebuilt only
// when a longer value comes: the parameter's own length, or the text's rounded up.
unsigned tamanhoTexto(const FormaEntrada& descrita, qsizetype bytes) {
    const bool textoDescrito = descrita.tipo == SQL_TEXT || descrita.tipo == SQL_VARYING;
    const unsigned minimo = textoDescrito ? descrita.tamanho : 0u;
    if (unsigned(bytes) <= minimo) return qMax(1u, minimo);
    const unsigned arredondado = unsigned((bytes + 63) / 64 * 64);
    return qMax(unsigned(bytes), qMin(arredondado, 32765u));  // the longest VARCHAR
}

struct Visitante {
    const FormaEntrada& descrita;
    ValorEntrada& v;

    void texto(QByteArray bytes, unsigned charset) {
        v.nulo = false;
        v.bytes = std::move(bytes);
        if (descrita.tipo == SQL_BLOB) {
            v.forma = descrita;
            v.forma.descrita = true;
            return;
        }
        v.forma = {SQL_VARYING, tamanhoTexto(descrita, v.bytes.size()), 0, charset, false};
    }
    void operator()(std::monostate) {
        v.forma = descrita;
        v.forma.descrita = true;
    }
    void operator()(int64_t i) {
        v.nulo = false;
        v.inteiro = i;
        v.forma = descrita.tipo == SQL_BOOLEAN ? FormaEntrada{SQL_BOOLEAN, 1, 0, 0, false}
                                               : FormaEntrada{SQL_INT64, 8, 0, 0, false};
    }
    void operator()(Valor valor) {
        v.nulo = false;
        v.inteiro = valor.bruto();
        v.forma = {SQL_INT64, 8, -4, 0, false};
    }
    void operator()(double r) {
        v.nulo = false;
        v.real = r;
        v.forma = {SQL_DOUBLE, 8, 0, 0, false};
    }
    void operator()(const QString& t) {
        const bool semConversao = descrita.charset == CharsetNone || descrita.charset == CharsetOctets;
        texto(Codec::paraWin1252(t), semConversao ? descrita.charset : unsigned(CharsetWin1252));
    }
    // Bytes go untouched: character set NONE is taken by every other one as it is.
    void operator()(const QByteArray& b) { texto(b, CharsetNone); }
    void operator()(QDate d) {
        v.nulo = false;
        v.data = fb::paraDataISC(d);
        v.forma = {SQL_TYPE_DATE, sizeof(ISC_DATE), 0, 0, false};
    }
    void operator()(QTime h) {
        v.nulo = false;
        v.hora = fb::paraHoraISC(h);
        v.forma = {SQL_TYPE_TIME, sizeof(ISC_TIME), 0, 0, false};
    }
    void operator()(const QDateTime& dh) {
        v.nulo = false;
        v.data = fb::paraDataISC(dh.date());
        v.hora = fb::paraHoraISC(dh.time());
        v.forma = {SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP), 0, 0, false};
    }
};

bool graveBlob(IAttachment* anexo, ITransaction* tra, const QByteArray& bytes, ISC_QUAD& id,
               fb::Status& st) {
    IBlob* blob = anexo->createBlob(&st, tra, &id, 0, nullptr);
    if (st.falhou()) return false;
    for (qsizetype pos = 0; pos < bytes.size() && !st.falhou(); pos += 32768) {
        const qsizetype n = qMin<qsizetype>(32768, bytes.size() - pos);
        blob->putSegment(&st, unsigned(n), bytes.constData() + pos);
    }
    if (st.falhou()) {
        fb::Status descarte;
        blob->cancel(&descarte);
        if (descarte.falhou()) blob->release();
        return false;
    }
    blob->close(&st);
    if (st.falhou()) {
        blob->release();
        return false;
    }
    return true;
}

}  // namespace

bool Consulta::Impl::leiaEntradaDescrita() {
    fb::Status st;
    const unsigned n = entrada->getCount(&st);
    descrita.assign(n, FormaEntrada{});
    for (unsigned i = 0; i < n; ++i) {
        FormaEntrada& f = descrita[i];
        f.tipo = fb::tipoBase(entrada->getType(&st, i));
        f.tamanho = entrada->getLength(&st, i);
        f.escala = entrada->getScale(&st, i);
        f.charset = entrada->getCharSet(&st, i);
    }
    if (st.falhou()) {
        ErroBD e = st.erro();
        tipoStmt = 0;  // half described: released, never kept
        libereMetadados();
        falha(e);
        return false;
    }
    return true;
}

bool Consulta::Impl::monteEntrada(IAttachment* anexo, ITransaction* tra) {
    const size_t n = descrita.size();
    bufferEntrada.clear();
    if (n == 0) return true;

    static const ValorSQL nulo;
    // The values of every run on this thread go through the same slots; nothing below runs
    // another query before the message is built (a failure returns at once).
    thread_local std::vector<ValorEntrada> entradas;
    if (entradas.size() < n) entradas.resize(n);
    bool mudou = !entradaUsada || formasUsadas.size() != n;
    for (size_t i = 0; i < n; ++i) {
        const int indice = i < posicoes.size() ? posicoes[i] : -1;
        const ValorSQL& valor = indice < 0 ? nulo : valores[size_t(indice)];
        entradas[i] = ValorEntrada{};
        std::visit(Visitante{descrita[i], entradas[i]}, valor.dados());
        if (!mudou && !(entradas[i].forma == formasUsadas[i])) mudou = true;
    }

    // The message's layout is asked of the engine only when the values' types change.
    if (mudou) {
        fb::Status st;
        IMetadataBuilder* b = entrada->getBuilder(&st);
        for (size_t i = 0; i < n && !st.falhou(); ++i) {
            const FormaEntrada& f = entradas[i].forma;
            if (f.descrita) continue;
            const unsigned idx = unsigned(i);
            b->setType(&st, idx, f.tipo | 1);
            b->setSubType(&st, idx, 0);
            b->setLength(&st, idx, f.tamanho);
            b->setScale(&st, idx, f.escala);
            b->setCharSet(&st, idx, f.charset);
        }
        IMessageMetadata* nova = st.falhou() ? nullptr : b->getMetadata(&st);
        b->release();
        if (st.falhou()) {
            if (nova) nova->release();
            falha(st.erro());
            return false;
        }
        if (entradaUsada) entradaUsada->release();
        entradaUsada = nova;
        formasUsadas.resize(n);
        offsets.resize(n);
        offsetsNulos.resize(n);
        for (size_t i = 0; i < n; ++i) {
            formasUsadas[i] = entradas[i].forma;
            offsets[i] = entradaUsada->getOffset(&st, unsigned(i));
            offsetsNulos[i] = entradaUsada->getNullOffset(&st, unsigned(i));
        }
        tamanhoEntrada = entradaUsada->getMessageLength(&st);
        if (st.falhou()) {
            ErroBD e = st.erro();
            entradaUsada->release();
            entradaUsada = nullptr;
            falha(e);
            return false;
        }
    }

    bufferEntrada.assign(tamanhoEntrada, 0);
    unsigned char* buf = bufferEntrada.data();
    for (size_t i = 0; i < n; ++i) {
        const ValorEntrada& v = entradas[i];
        const unsigned off = offsets[i];
        const short indicador = v.nulo ? -1 : 0;
        std::memcpy(buf + offsetsNulos[i], &indicador, sizeof indicador);
        if (v.nulo) continue;
        switch (v.forma.tipo) {
        case SQL_INT64: std::memcpy(buf + off, &v.inteiro, 8); break;
        case SQL_DOUBLE: std::memcpy(buf + off, &v.real, 8); break;
        case SQL_BOOLEAN: buf[off] = v.inteiro != 0; break;
        case SQL_VARYING: {
            const uint16_t tamanho = uint16_t(v.bytes.size());
            std::memcpy(buf + off, &tamanho, 2);
            std::memcpy(buf + off + 2, v.bytes.constData(), tamanho);
            break;
        }
        case SQL_TYPE_DATE: std::memcpy(buf + off, &v.data, sizeof v.data); break;
        case SQL_TYPE_TIME: std::memcpy(buf + off, &v.hora, sizeof v.hora); break;
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts{v.data, v.hora};
            std::memcpy(buf + off, &ts, sizeof ts);
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD id{};
            fb::Status st;
            if (!graveBlob(anexo, tra, v.bytes, id, st)) {
                falha(st.erro());
                return false;
            }
            std::memcpy(buf + off, &id, sizeof id);
            break;
        }
        default: break;
        }
    }
    return true;
}
