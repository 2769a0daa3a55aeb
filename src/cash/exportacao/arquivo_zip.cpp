#include "cash/exportacao/arquivo_zip.h"

#include "common/arquivo_substituto.h"
#include "common/crc32.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <zlib.h>

namespace {

constexpr uint32_t AssinaturaLocal = 0x04034b50, AssinaturaCentral = 0x02014b50, AssinaturaFim = 0x06054b50;

void ponha16(QByteArray& b, uint16_t v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
void ponha32(QByteArray& b, uint32_t v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
uint16_t leia16(const QByteArray& b, qsizetype p) { return qFromLittleEndian<uint16_t>(b.constData() + p); }
uint32_t leia32(const QByteArray& b, qsizetype p) { return qFromLittleEndian<uint32_t>(b.constData() + p); }

// An entry as it stands in the archive: its local header and data copied as they are, and the
// fields the central directory repeats.
struct EntradaGravada {
    QByteArray nome, local;  // local header + name + extra + data
    uint16_t versao = 20, flags = 0, metodo = 8, hora = 0, data = 0;
    uint32_t crc = 0, comprimido = 0, tamanho = 0;
};

// Raw deflate at the highest level, as the archive holds it; empty when it fails.
QByteArray deflacione(const QByteArray& dados) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    QByteArray saida(qsizetype(deflateBound(&z, uLong(dados.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    const bool feito = deflate(&z, Z_FINISH) == Z_STREAM_END;
    saida.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return feito ? saida : QByteArray();
}

QByteArray desinfle(const QByteArray& cru, uint32_t tamanho) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return {};
    QByteArray saida(qsizetype(tamanho), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(cru.constData()));
    z.avail_in = uInt(cru.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    const int r = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return r == Z_STREAM_END ? saida : QByteArray();
}

void dataDos(const QDateTime& quando, uint16_t& hora, uint16_t& data) {
    const QDate d = quando.date();
    const QTime t = quando.time();
    hora = uint16_t((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    data = uint16_t(((qMax(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
}

// The entries of the archive that exists; false when its bytes are not an archive.
bool leiaEntradas(const QByteArray& zip, QList<EntradaGravada>& entradas) {
    qsizetype fim = -1;
    for (qsizetype p = zip.size() - 22; p >= 0 && p >= zip.size() - 22 - 65535; --p)
        if (leia32(zip, p) == AssinaturaFim) {
            fim = p;
            break;
        }
    if (fim < 0) return false;
    const uint16_t total = leia16(zip, fim + 10);
    qsizetype c = leia32(zip, fim + 16);
    for (int i = 0; i < total; ++i) {
        if (c + 46 > zip.size() || leia32(zip, c) != AssinaturaCentral) return false;
        EntradaGravada e;
        e.versao = leia16(zip, c + 6);
        e.flags = leia16(zip, c + 8);
        e.metodo = leia16(zip, c + 10);
        e.hora = leia16(zip, c + 12);
        e.data = leia16(zip, c + 14);
        e.crc = leia32(zip, c + 16);
        e.comprimido = leia32(zip, c + 20);
        e.tamanho = leia32(zip, c + 24);
        const uint16_t n = leia16(zip, c + 28), extra = leia16(zip, c + 30), comentario = leia16(zip, c + 32);
        const qsizetype l = leia32(zip, c + 42);
        e.nome = zip.mid(c + 46, n);
        if (l + 30 > zip.size() || leia32(zip, l) != AssinaturaLocal) return false;
        const qsizetype dados = l + 30 + leia16(zip, l + 26) + leia16(zip, l + 28);
        if (dados + e.comprimido > zip.size()) return false;
        // A data descriptor after the data goes along with it.
        const qsizetype descritor = (e.flags & 8) ? 16 : 0;
        e.local = zip.mid(l, dados + e.comprimido + descritor - l);
        entradas << e;
        c += 46 + n + extra + comentario;
    }
    return true;
}

}  // namespace

bool AdicioneArquivosZip(const QString& zip, const QList<EntradaZip>& novas, QString* erro) {
    const auto falhe = [erro](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    QList<EntradaGravada> entradas;
    if (QFile::exists(zip)) {
        QFile f(zip);
        if (!f.open(QIODevice::ReadOnly)) return falhe(QStringLiteral("Arquivo ") + zip + QStringLiteral(" ilegível"));
        if (!leiaEntradas(f.readAll(), entradas))
            return falhe(QStringLiteral("Arquivo ") + zip + QStringLiteral(" danificado"));
    }
    QSet<QByteArray> substituidas;
    QList<EntradaGravada> acrescentadas;
    for (const EntradaZip& n : novas) {
        QFile f(n.arquivo);
        if (!f.open(QIODevice::ReadOnly)) return falhe(QStringLiteral("Arquivo ") + n.arquivo + QStringLiteral(" ilegível"));
        const QByteArray dados = f.readAll();
        EntradaGravada e;
        e.nome = n.nome.toUtf8();
        e.flags = e.nome == n.nome.toLatin1() ? 0 : 0x800;  // names beyond ASCII marked as UTF-8
        e.crc = CRC32(dados);
        e.tamanho = uint32_t(dados.size());
        QByteArray comprimido = deflacione(dados);
        if (comprimido.isEmpty() || comprimido.size() >= dados.size()) {
            e.metodo = 0;  // stored: deflate gains nothing
            comprimido = dados;
        }
        e.comprimido = uint32_t(comprimido.size());
        dataDos(QFileInfo(n.arquivo).lastModified(), e.hora, e.data);
        ponha32(e.local, AssinaturaLocal);
        ponha16(e.local, e.versao);
        ponha16(e.local, e.flags);
        ponha16(e.local, e.metodo);
        ponha16(e.local, e.hora);
        ponha16(e.local, e.data);
        ponha32(e.local, e.crc);
        ponha32(e.local, e.comprimido);
        ponha32(e.local, e.tamanho);
        ponha16(e.local, uint16_t(e.nome.size()));
        ponha16(e.local, 0);
        e.local += e.nome + comprimido;
        substituidas.insert(e.nome);
        acrescentadas << e;
    }
    QList<EntradaGravada> todas;
    for (const EntradaGravada& e : entradas)
        if (!substituidas.contains(e.nome)) todas << e;
    todas += acrescentadas;
    QByteArray saida, central;
    for (const EntradaGravada& e : todas) {
        const uint32_t deslocamento = uint32_t(saida.size());
        saida += e.local;
        ponha32(central, AssinaturaCentral);
        ponha16(central, 20);
        ponha16(central, e.versao);
        ponha16(central, e.flags);
        ponha16(central, e.metodo);
        ponha16(central, e.hora);
        ponha16(central, e.data);
        ponha32(central, e.crc);
        ponha32(central, e.comprimido);
        ponha32(central, e.tamanho);
        ponha16(central, uint16_t(e.nome.size()));
        ponha16(central, 0);
        ponha16(central, 0);
        ponha16(central, 0);
        ponha16(central, 0);
        ponha32(central, 0);
        ponha32(central, deslocamento);
        central += e.nome;
    }
    const uint32_t inicioCentral = uint32_t(saida.size());
    saida += central;
    ponha32(saida, AssinaturaFim);
    ponha16(saida, 0);
    ponha16(saida, 0);
    ponha16(saida, uint16_t(todas.size()));
    ponha16(saida, uint16_t(todas.size()));
    ponha32(saida, uint32_t(central.size()));
    ponha32(saida, inicioCentral);
    ponha16(saida, 0);
    QString motivo;
    if (!SubstituaArquivo(zip, saida, &motivo)) return falhe(motivo);
    return true;
}

bool LeiaArquivoZip(const QString& zip, QList<QPair<QString, QByteArray>>& lidas) {
    QFile f(zip);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QList<EntradaGravada> entradas;
    if (!leiaEntradas(f.readAll(), entradas)) return false;
    for (const EntradaGravada& e : entradas) {
        const QByteArray& l = e.local;
        const QByteArray dados = l.mid(30 + leia16(l, 26) + leia16(l, 28), e.comprimido);
        lidas.append({QString::fromUtf8(e.nome), e.metodo == 8 ? desinfle(dados, e.tamanho) : dados});
    }
    return true;
}
