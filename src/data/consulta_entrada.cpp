// The input message of a query: each parameter goes in the type of the value bound to it, and the
// engine converts it to the parameter's own type.
#include "common/codec.h"
#include "data/consulta_impl.h"

#include <cstring>

using namespace Firebird;

namespace {

struct ValorEntrada {
    unsigned tipo = 0;
    unsigned tamanho = 0;
    int escala = 0;
    unsigned charset = 0;
    int subtipo = 0;
    bool manterDescrito = false;  // NULL and blobs keep the type the engine described
    bool nulo = true;
    int64_t inteiro = 0;
    double real = 0;
    QByteArray bytes;
    ISC_DATE data = 0;
    ISC_TIME hora = 0;
};

struct Visitante {
    unsigned tipoDescrito;
    unsigned charsetDescrito;
    ValorEntrada& v;

    void texto(QByteArray bytes, unsigned charset) {
        v.nulo = false;
        v.bytes = std::move(bytes);
        if (tipoDescrito == SQL_BLOB) {
            v.manterDescrito = true;
            v.tipo = SQL_BLOB;
            return;
        }
        v.tipo = SQL_VARYING;
        v.tamanho = unsigned(qMax<qsizetype>(1, v.bytes.size()));
        v.charset = charset;
    }
    void operator()(std::monostate) { v.manterDescrito = true; }
    void operator()(int64_t i) {
        v.nulo = false;
        v.inteiro = i;
        if (tipoDescrito == SQL_BOOLEAN) {
            v.tipo = SQL_BOOLEAN;
            v.tamanho = 1;
        } else {
            v.tipo = SQL_INT64;
            v.tamanho = 8;
        }
    }
    void operator()(Valor valor) {
        v.nulo = false;
        v.inteiro = valor.bruto();
        v.tipo = SQL_INT64;
        v.tamanho = 8;
        v.escala = -4;
    }
    void operator()(double r) {
        v.nulo = false;
        v.real = r;
        v.tipo = SQL_DOUBLE;
        v.tamanho = 8;
    }
    void operator()(const QString& t) {
        const bool semConversao = charsetDescrito == CharsetNone || charsetDescrito == CharsetOctets;
        texto(Codec::paraWin1252(t), semConversao ? charsetDescrito : unsigned(CharsetWin1252));
    }
    // Bytes go untouched: character set NONE is taken by every other one as it is.
    void operator()(const QByteArray& b) { texto(b, CharsetNone); }
    void operator()(QDate d) {
        v.nulo = false;
        v.data = fb::paraDataISC(d);
        v.tipo = SQL_TYPE_DATE;
        v.tamanho = sizeof(ISC_DATE);
    }
    void operator()(QTime h) {
        v.nulo = false;
        v.hora = fb::paraHoraISC(h);
        v.tipo = SQL_TYPE_TIME;
        v.tamanho = sizeof(ISC_TIME);
    }
    void operator()(const QDateTime& dh) {
        v.nulo = false;
        v.data = fb::paraDataISC(dh.date());
        v.hora = fb::paraHoraISC(dh.time());
        v.tipo = SQL_TIMESTAMP;
        v.tamanho = sizeof(ISC_TIMESTAMP);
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

bool Consulta::Impl::monteEntrada(IAttachment* anexo, ITransaction* tra) {
    fb::Status st;
    const unsigned n = entrada->getCount(&st);
    bufferEntrada.clear();
    if (n == 0) return true;

    std::vector<ValorEntrada> valoresEntrada(n);
    QByteArray assinatura;
    for (unsigned i = 0; i < n; ++i) {
        const QString nome = i < unsigned(posicoes.size()) ? posicoes[int(i)] : QString();
        const ValorSQL valor = nome.isEmpty() ? ValorSQL() : valores.value(nome);
        Visitante vis{fb::tipoBase(entrada->getType(&st, i)), entrada->getCharSet(&st, i),
                      valoresEntrada[i]};
        std::visit(vis, valor.dados());
        const ValorEntrada& v = valoresEntrada[i];
        assinatura += v.manterDescrito ? QByteArray("d;")
                                       : QByteArray::number(v.tipo) + ',' + QByteArray::number(v.tamanho) +
                                             ',' + QByteArray::number(v.escala) + ',' +
                                             QByteArray::number(v.charset) + ';';
    }
    if (st.falhou()) {
        falha(st.erro());
        return false;
    }

    if (!entradaUsada || assinatura != assinaturaEntrada) {
        IMetadataBuilder* b = entrada->getBuilder(&st);
        for (unsigned i = 0; i < n && !st.falhou(); ++i) {
            const ValorEntrada& v = valoresEntrada[i];
            if (v.manterDescrito) continue;
            b->setType(&st, i, v.tipo | 1);
            b->setSubType(&st, i, v.subtipo);
            b->setLength(&st, i, v.tamanho);
            b->setScale(&st, i, v.escala);
            b->setCharSet(&st, i, v.charset);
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
        assinaturaEntrada = assinatura;
    }

    bufferEntrada.assign(entradaUsada->getMessageLength(&st), 0);
    unsigned char* buf = bufferEntrada.data();
    for (unsigned i = 0; i < n; ++i) {
        const ValorEntrada& v = valoresEntrada[i];
        const unsigned off = entradaUsada->getOffset(&st, i);
        const short indicador = v.nulo ? -1 : 0;
        std::memcpy(buf + entradaUsada->getNullOffset(&st, i), &indicador, sizeof indicador);
        if (v.nulo) continue;
        switch (fb::tipoBase(entradaUsada->getType(&st, i))) {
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
    if (st.falhou()) {
        falha(st.erro());
        return false;
    }
    return true;
}
