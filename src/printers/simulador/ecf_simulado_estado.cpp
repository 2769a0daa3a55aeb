// The simulated printer's state: one "key=value" line per field, lists as numbered keys whose
// values hold their parts separated by tabs. Two files take the writes in turn, each overwritten in
// place and opened by a line with its sequence, the state's length and a CRC-32 of both and of the
// state: a process killed at any moment, even in the middle of a write, leaves the file it was
// writing torn (its check fails) and the other one whole, and a load takes the whole one with the
// higher sequence. Without either, the single file of earlier versions.
#include "printers/simulador/ecf_simulado.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/valores.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <climits>
#include <vector>

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// The single state file of earlier versions, rewritten whole through a new file of its own.
constexpr const char* Arquivo = "ESTADO.TXT";
constexpr const char* Vagas[2] = {"ESTADO_A.TXT", "ESTADO_B.TXT"};
// The items sold after the newest whole write, one record each.
constexpr const char* ArquivoVendas = "ESTADO_ITENS.TXT";
constexpr int VagaVendas = 2;
constexpr const char* Formato = "dd/MM/yyyy";
// The last line of a state.
constexpr const char* FimDoEstado = "FIM=1\r\n";

// The opening line of a state file, of fixed size: "#ESTADO", the sequence in 20 places, the
// state's length in 10, the CRC-32 in 8, each in base 16 written with the letters a to p: no run
// of digits, so the line never holds by chance a number someone looks for in the files (a password,
// a card). The check covers the sequence and the length as written, so a line cut between an old
// write and a new one fails it too.
constexpr qsizetype TamanhoCabecalho = 50;
constexpr qsizetype InicioConferido = 8, TamanhoConferido = 31, InicioCRC = 40;
constexpr char Marca[] = "#ESTADO ";

// The sequence and length fields, then the state after the opening line.
uint32_t crcEstado(const char* bytes, qsizetype tamanho) {
    const uLong campos = crc32(0L, reinterpret_cast<const Bytef*>(bytes + InicioConferido), TamanhoConferido);
    return uint32_t(crc32(campos, reinterpret_cast<const Bytef*>(bytes + TamanhoCabecalho), uInt(tamanho)));
}

void digitos(char* destino, uint64_t valor, int n) {
    for (int i = n - 1; i >= 0; --i) {
        destino[i] = char('0' + valor % 10);
        valor /= 10;
    }
}

void letras(char* destino, uint64_t valor, int n) {
    for (int i = n - 1; i >= 0; --i) {
        destino[i] = char('a' + (valor & 15));
        valor >>= 4;
    }
}

// Fills the opening line of bytes, whose first TamanhoCabecalho bytes are kept for it.
void prepareCabecalho(QByteArray& bytes, uint64_t sequencia) {
    const qsizetype tamanho = bytes.size() - TamanhoCabecalho;
    char* p = bytes.data();
    std::memcpy(p, Marca, InicioConferido);
    letras(p + InicioConferido, sequencia, 20);
    p[28] = ' ';
    letras(p + 29, uint64_t(tamanho), 10);
    p[39] = ' ';
    letras(p + InicioCRC, crcEstado(p, tamanho), 8);
    p[48] = '\r';
    p[49] = '\n';
}

bool numero(const char* texto, int n, uint64_t& valor) {
    valor = 0;
    for (int i = 0; i < n; ++i) {
        const char c = texto[i];
        if (c < 'a' || c > 'p' || (valor >> 60) != 0) return false;
        valor = (valor << 4) | uint64_t(c - 'a');
    }
    return true;
}

// A state file as read: whole when its opening line and its check hold.
struct EstadoGravado {
    bool inteiro = false;
    uint64_t sequencia = 0;
    QByteArray linhas;
};

EstadoGravado confira(const QByteArray& b) {
    EstadoGravado r;
    uint64_t tamanho = 0, crc = 0;
    if (b.size() < TamanhoCabecalho || !b.startsWith(Marca) || b[28] != ' ' || b[39] != ' ' || b[48] != '\r' ||
        b[49] != '\n' || !numero(b.constData() + InicioConferido, 20, r.sequencia) ||
        !numero(b.constData() + 29, 10, tamanho) || !numero(b.constData() + InicioCRC, 8, crc) ||
        tamanho > uint64_t(b.size() - TamanhoCabecalho) || crc != crcEstado(b.constData(), qsizetype(tamanho)))
        return r;
    r.inteiro = true;
    r.linhas = b.mid(TamanhoCabecalho, qsizetype(tamanho));
    return r;
}

QByteArray leiaArquivo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The newest whole state of the two files and which one holds it (-1: neither).
EstadoGravado maisNovo(const QString& pasta, int& vaga) {
    EstadoGravado melhor;
    vaga = -1;
    for (int i = 0; i < 2; ++i) {
        EstadoGravado e = confira(leiaArquivo(caminho(pasta, Vagas[i])));
        if (e.inteiro && (vaga < 0 || e.sequencia > melhor.sequencia)) {
            melhor = std::move(e);
            vaga = i;
        }
    }
    return melhor;
}

// The state of earlier versions; without its file, a new one that was complete when its writer died.
QByteArray leiaLegado(const QString& pasta) {
    QFile f(caminho(pasta, Arquivo));
    if (f.open(QIODevice::ReadOnly)) return f.readAll();
    QByteArray bytes = leiaArquivo(caminho(pasta, Arquivo) + ".novo");
    return bytes.endsWith(FimDoEstado) ? bytes : QByteArray();
}

// A state file as it is, made when missing: it is written over in place from then on.
int abraVaga(const QString& arquivo) {
    const QByteArray nome = QFile::encodeName(arquivo);
    int fd;
    do fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes bytes over the start of a state file: the file stays, its blocks too; what lies past
// the new state is never read.
bool graveTudo(int fd, const QByteArray& bytes) {
    if (fd < 0) return false;
    qsizetype escritos = 0;
    while (escritos < bytes.size()) {
        const ssize_t r = ::pwrite(fd, bytes.constData() + escritos, size_t(bytes.size() - escritos), off_t(escritos));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        escritos += r;
    }
    return escritos == bytes.size();
}

// Above the one before; and, while the clock goes forward, above what another writer wrote
// earlier, so the last write is the one loaded.
uint64_t proximaSequencia(uint64_t anterior) {
    const auto agora = std::chrono::system_clock::now().time_since_epoch();
    return qMax(anterior + 1, uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(agora).count()));
}

QString v(Valor x) { return ValorToTexto4Dec(x); }
Valor v(const QString& t) { return TextoToValor4Dec(t); }

// dd/MM/yyyy, as QDate writes it in that format; empty for no date.
QString textoData(const QDate& d) {
    if (!d.isValid()) return QString();
    if (d.year() < 1000 || d.year() > 9999) return d.toString(Formato);
    char t[10];
    digitos(t, uint64_t(d.day()), 2);
    t[2] = '/';
    digitos(t + 3, uint64_t(d.month()), 2);
    t[5] = '/';
    digitos(t + 6, uint64_t(d.year()), 4);
    return QString::fromLatin1(t, 10);
}

// A value on one line, in the file's code page: tabs and line ends become spaces.
void acrescenteLimpo(QByteArray& destino, QStringView valor) {
    const qsizetype inicio = destino.size();
    destino.resize(inicio + valor.size());
    char* d = destino.data() + inicio;
    for (const QChar c : valor) {
        const int b = Codec::paraByte(c);
        *d++ = b == '\t' || b == '\r' || b == '\n' ? ' ' : b < 0 ? '?' : char(b);
    }
}

// Each line goes straight into the file's bytes: the state is written after every command.
class Escrita {
public:
    // The opening line's room first; reserva: the size of the last state written.
    explicit Escrita(qsizetype reserva = 0) {
        bytes_.reserve(TamanhoCabecalho + reserva + 256);
        bytes_ = QByteArray(TamanhoCabecalho, ' ');
    }
    void campo(const char* chave, QStringView valor) {
        inicio(chave);
        acrescenteLimpo(bytes_, valor);
        bytes_ += "\r\n";
    }
    void campo(const char* chave, const QString& valor) { campo(chave, QStringView(valor)); }
    void campo(const char* chave, int32_t valor) {
        inicio(chave);
        bytes_ += QByteArray::number(valor);
        bytes_ += "\r\n";
    }
    void campo(const char* chave, Valor valor) { campo(chave, v(valor)); }
    void campo(const char* chave, bool valor) { campo(chave, QStringView(valor ? u"S" : u"N")); }
    void campo(const char* chave, const QDate& d) { campo(chave, textoData(d)); }
    void partes(const char* chave, int n, const QStringList& partes) { bytes_ += linhaPartes(chave, n, partes); }
    // A line already in the file's bytes.
    void bytes(const QByteArray& linha) { bytes_ += linha; }
    // A block of lines kept by the caller, with its CRC-32: neither copied nor read again for
    // the check. It must stay as it is until the write.
    void bloco(const QByteArray& b, uint32_t crc) {
        if (b.isEmpty()) return;
        blocos_.push_back({bytes_.size(), &b, crc});
    }
    // The whole state under its opening line, over the start of the file; false when it did not
    // all go. Its length is returned in tamanho.
    bool grave(int fd, uint64_t sequencia, qsizetype& tamanho);
    // The state's lines as grave writes them after the opening line.
    QByteArray texto() const {
        QByteArray t;
        qsizetype de = TamanhoCabecalho;
        for (const Bloco& b : blocos_) {
            t += QByteArrayView(bytes_).sliced(de, b.onde - de);
            t += *b.bytes;
            de = b.onde;
        }
        t += QByteArrayView(bytes_).sliced(de);
        return t;
    }

    static QByteArray linhaPartes(const char* chave, int n, const QStringList& partes) {
        // The whole line's room at once: the parts are appended one after another.
        qsizetype tamanho = qsizetype(std::strlen(chave)) + 16 + partes.size();
        for (const QString& p : partes) tamanho += p.size();
        QByteArray r;
        r.reserve(tamanho);
        r += chave;
        r += '.';
        r += QByteArray::number(n);
        r += '=';
        for (qsizetype i = 0; i < partes.size(); ++i) {
            if (i > 0) r += '\t';
            acrescenteLimpo(r, partes[i]);
        }
        r += "\r\n";
        return r;
    }

private:
    void inicio(const char* chave) {
        bytes_ += chave;
        bytes_ += '=';
    }
    struct Bloco {
        qsizetype onde;   // where in bytes_ it goes
        const QByteArray* bytes;
        uint32_t crc;
    };
    QByteArray bytes_;
    std::vector<Bloco> blocos_;
};

bool Escrita::grave(int fd, uint64_t sequencia, qsizetype& tamanho) {
    if (fd < 0) return false;
    tamanho = bytes_.size() - TamanhoCabecalho;
    for (const Bloco& b : blocos_) tamanho += b.bytes->size();
    // The opening line as prepareCabecalho makes it; the check runs over the own bytes and takes
    // each block's CRC as it is.
    char* p = bytes_.data();
    std::memcpy(p, Marca, InicioConferido);
    letras(p + InicioConferido, sequencia, 20);
    p[28] = ' ';
    letras(p + 29, uint64_t(tamanho), 10);
    p[39] = ' ';
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(p + InicioConferido), TamanhoConferido);
    std::vector<iovec> partes;
    partes.reserve(2 * blocos_.size() + 1);
    qsizetype escritos = 0, conferidos = TamanhoCabecalho;   // own bytes taken so far
    const auto proprios = [&](qsizetype ate) {
        if (ate > conferidos) crc = crc32(crc, reinterpret_cast<const Bytef*>(p + conferidos), uInt(ate - conferidos));
        conferidos = qMax(conferidos, ate);
        if (ate > escritos) partes.push_back({p + escritos, size_t(ate - escritos)});
        escritos = ate;
    };
    for (const Bloco& b : blocos_) {
        proprios(b.onde);
        crc = crc32_combine(crc, b.crc, z_off_t(b.bytes->size()));
        partes.push_back({const_cast<char*>(b.bytes->constData()), size_t(b.bytes->size())});
    }
    proprios(bytes_.size());
    letras(p + InicioCRC, crc, 8);
    p[48] = '\r';
    p[49] = '\n';
    // Written in one call where the system takes it whole; what a short write left goes on.
    off_t escrito = 0;
    size_t i = 0;
    while (i < partes.size()) {
        const ssize_t r = ::pwritev(fd, partes.data() + i, int(qMin<size_t>(partes.size() - i, IOV_MAX)), escrito);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        escrito += r;
        for (size_t feito = size_t(r); i < partes.size() && feito > 0;) {
            if (feito >= partes[i].iov_len) {
                feito -= partes[i].iov_len;
                ++i;
            } else {
                partes[i].iov_base = static_cast<char*>(partes[i].iov_base) + feito;
                partes[i].iov_len -= feito;
                feito = 0;
            }
        }
        while (i < partes.size() && partes[i].iov_len == 0) ++i;
    }
    return true;
}

bool mesmaReducao(const ReducaoMFSimulada& a, const ReducaoMFSimulada& b) {
    return a.movimento == b.movimento && a.data == b.data && a.crz == b.crz && a.coo == b.coo &&
           a.grandeTotal == b.grandeTotal && a.vendaBruta == b.vendaBruta;
}

bool mesmoItem(const ItemECFSimulado& a, const ItemECFSimulado& b) {
    // The amounts first: an item changes by them (a discount, a cancellation), not by its texts.
    return a.total == b.total && a.cancelado == b.cancelado && a.desconto == b.desconto && a.acrescimo == b.acrescimo &&
           a.rateio == b.rateio &&
           a.quantidade == b.quantidade && a.preco == b.preco && a.codigo == b.codigo && a.descricao == b.descricao &&
           a.aliquota == b.aliquota && a.unidade == b.unidade;
}

// An item's line, as the state and an item's record hold it; i counts from 0.
QByteArray linhaItem(int i, const ItemECFSimulado& it) {
    return Escrita::linhaPartes("Item", i + 1,
                                {it.codigo, it.descricao, it.aliquota, it.unidade, v(it.quantidade), v(it.preco),
                                 v(it.desconto), v(it.acrescimo), v(it.total), it.cancelado ? "S" : "N",
                                 v(it.rateio)});
}

ItemECFSimulado itemDasPartes(const QStringList& p) {
    ItemECFSimulado i;
    i.codigo = p[0];
    i.descricao = p[1];
    i.aliquota = p[2];
    i.unidade = p[3];
    i.quantidade = v(p[4]);
    i.preco = v(p[5]);
    i.desconto = v(p[6]);
    i.acrescimo = v(p[7]);
    i.total = v(p[8]);
    i.cancelado = p[9] == "S";
    // States of earlier versions hold no share of the closing's adjustment.
    if (p.size() > 10) i.rateio = v(p[10]);
    return i;
}

// An item's record: "#ITEM ", the sequence of the whole write it follows in 20 places, its number
// after that write in 8, the length of its line in 8 and the CRC-32 in 8 (base 16 in the letters
// a to p, as the state's opening line), then the item's line. The check covers the three numbers
// as written and the line, so a record cut or written over another fails it.
constexpr char MarcaVenda[] = "#ITEM ";
constexpr qsizetype TamanhoCabecalhoVenda = 55;
constexpr qsizetype InicioConferidoVenda = 6, TamanhoConferidoVenda = 38, InicioCRCVenda = 45;
// A coupon takes far fewer items; a longer run of records is not read.
constexpr int LimiteVendas = 2000;

uint32_t crcVenda(const char* cabecalho, const char* linha, qsizetype tamanho) {
    const uLong campos =
        crc32(0L, reinterpret_cast<const Bytef*>(cabecalho + InicioConferidoVenda), TamanhoConferidoVenda);
    return uint32_t(crc32(campos, reinterpret_cast<const Bytef*>(linha), uInt(tamanho)));
}

QByteArray registroVenda(uint64_t sequencia, int numero, const QByteArray& linha) {
    QByteArray r(TamanhoCabecalhoVenda, ' ');
    char* p = r.data();
    std::memcpy(p, MarcaVenda, InicioConferidoVenda);
    letras(p + InicioConferidoVenda, sequencia, 20);
    letras(p + 27, uint64_t(numero), 8);
    letras(p + 36, uint64_t(linha.size()), 8);
    letras(p + InicioCRCVenda, crcVenda(p, linha.constData(), linha.size()), 8);
    p[53] = '\r';
    p[54] = '\n';
    return r + linha;
}

// The line of the record at pos when it is whole and follows the write of sequencia as its
// ordem-th record; its end in fim.
bool leiaRegistroVenda(const QByteArray& b, qsizetype pos, uint64_t sequencia, int ordem, QByteArray& linha,
                       qsizetype& fim) {
    if (b.size() - pos < TamanhoCabecalhoVenda) return false;
    const char* p = b.constData() + pos;
    uint64_t seq = 0, n = 0, tamanho = 0, crc = 0;
    if (std::memcmp(p, MarcaVenda, InicioConferidoVenda) != 0 || p[26] != ' ' || p[35] != ' ' || p[44] != ' ' ||
        p[53] != '\r' || p[54] != '\n' || !numero(p + InicioConferidoVenda, 20, seq) || !numero(p + 27, 8, n) ||
        !numero(p + 36, 8, tamanho) || !numero(p + InicioCRCVenda, 8, crc) || seq != sequencia ||
        n != uint64_t(ordem) || tamanho > uint64_t(b.size() - pos - TamanhoCabecalhoVenda) ||
        crc != crcVenda(p, p + TamanhoCabecalhoVenda, qsizetype(tamanho)))
        return false;
    linha = b.mid(pos + TamanhoCabecalhoVenda, qsizetype(tamanho));
    fim = pos + TamanhoCabecalhoVenda + qsizetype(tamanho);
    return true;
}

class Leitura {
public:
    explicit Leitura(const QByteArray& bytes) {
        for (const QByteArray& bruta : bytes.split('\n')) {
            QString linha = Codec::deWin1252(bruta);
            if (linha.endsWith('\r')) linha.chop(1);
            const int igual = linha.indexOf('=');
            if (igual > 0) campos_.insert(linha.left(igual), linha.mid(igual + 1));
        }
    }
    bool vazio() const { return campos_.isEmpty(); }
    void campo(const QString& chave, QString& alvo) const {
        if (auto it = campos_.find(chave); it != campos_.end()) alvo = *it;
    }
    void campo(const QString& chave, int32_t& alvo) const {
        if (auto it = campos_.find(chave); it != campos_.end()) alvo = it->toInt();
    }
    void campo(const QString& chave, Valor& alvo) const {
        if (auto it = campos_.find(chave); it != campos_.end()) alvo = v(*it);
    }
    void campo(const QString& chave, bool& alvo) const {
        if (auto it = campos_.find(chave); it != campos_.end()) alvo = *it == "S";
    }
    void campo(const QString& chave, QDate& alvo) const {
        if (auto it = campos_.find(chave); it != campos_.end()) alvo = QDate::fromString(*it, Formato);
    }
    // The numbered entries chave.1, chave.2 ... until the first missing one.
    QList<QStringList> lista(const QString& chave, int partes) const {
        QList<QStringList> r;
        for (int n = 1;; ++n) {
            auto it = campos_.find(chave + '.' + QString::number(n));
            if (it == campos_.end()) break;
            QStringList p = it->split('\t');
            while (p.size() < partes) p << QString();
            r << p;
        }
        return r;
    }

private:
    QHash<QString, QString> campos_;
};

QString nomeDocumento(DocumentoECF d) {
    switch (d) {
    case DocumentoECF::Cupom: return QStringLiteral("CUPOM");
    case DocumentoECF::Pagamento: return QStringLiteral("PAGAMENTO");
    case DocumentoECF::Relatorio: return QStringLiteral("RELATORIO");
    case DocumentoECF::Vinculado: return QStringLiteral("VINCULADO");
    case DocumentoECF::Livre: break;
    }
    return QStringLiteral("LIVRE");
}

DocumentoECF documentoDoNome(const QString& n) {
    if (n == "CUPOM") return DocumentoECF::Cupom;
    if (n == "PAGAMENTO") return DocumentoECF::Pagamento;
    if (n == "RELATORIO") return DocumentoECF::Relatorio;
    if (n == "VINCULADO") return DocumentoECF::Vinculado;
    return DocumentoECF::Livre;
}

void escreva(Escrita& w, const char* chave, const QList<TotalizadorECFSimulado>& lista) {
    for (int i = 0; i < lista.size(); ++i)
        w.partes(chave, i + 1, {lista[i].nome, v(lista[i].totalDia), QString::number(lista[i].contador)});
}

QList<TotalizadorECFSimulado> leia(const Leitura& r, const QString& chave) {
    QList<TotalizadorECFSimulado> lista;
    for (const QStringList& p : r.lista(chave, 3)) lista << TotalizadorECFSimulado{p[0], v(p[1]), p[2].toInt()};
    return lista;
}

}  // namespace

template <typename T>
template <typename Igual, typename Formate>
const QByteArray& ECFSimulado::LinhasGravadas<T>::atualize(const QList<T>& lista, Igual igual, Formate formate) {
    // The lines up to the first one rebuilt stay in the block; the rest is copied in again.
    qsizetype emLugar = qMin(fins.size(), lista.size());
    linhas.resize(qMin(linhas.size(), lista.size()));
    for (qsizetype i = 0; i < lista.size(); ++i) {
        if (i < linhas.size() && igual(linhas[i].entrada, lista[i])) continue;
        Linha nova{lista[i], formate(int(i), lista[i])};
        if (i < linhas.size()) linhas[i] = std::move(nova);
        else linhas.append(std::move(nova));
        emLugar = qMin(emLugar, i);
    }
    fins.resize(emLugar);
    crcs.resize(emLugar);
    bloco.truncate(emLugar > 0 ? fins.last() : 0);
    for (qsizetype i = emLugar; i < linhas.size(); ++i) {
        const QByteArray& b = linhas[i].bytes;
        bloco += b;
        fins.append(bloco.size());
        crcs.append(uint32_t(crc32(crc(), reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size()))));
    }
    return bloco;
}

ECFSimulado::VagasAbertas& ECFSimulado::VagasAbertas::operator=(const VagasAbertas&) {
    // Another printer's state: its own files, opened at its next write.
    for (int vaga = 0; vaga < 3; ++vaga) feche(vaga);
    return *this;
}

ECFSimulado::VagasAbertas::~VagasAbertas() {
    for (int vaga = 0; vaga < 3; ++vaga) feche(vaga);
}

int ECFSimulado::VagasAbertas::descritor(int vaga, const QString& pasta, const char* nome) {
    if (fds_[vaga] < 0) fds_[vaga] = abraVaga(caminho(pasta, nome));
    return fds_[vaga];
}

void ECFSimulado::VagasAbertas::feche(int vaga) {
    if (fds_[vaga] >= 0) ::close(fds_[vaga]);
    fds_[vaga] = -1;
}

void ECFSimulado::carregue() {
    int vaga;
    EstadoGravado gravado = maisNovo(pasta_, vaga);
    legado_ = QFile::exists(caminho(pasta_, Arquivo)) || QFile::exists(caminho(pasta_, Arquivo) + ".novo");
    QByteArray bytes;
    if (vaga >= 0) {
        vagaAtual_ = vaga;
        sequencia_ = gravado.sequencia;
        bytes = std::move(gravado.linhas);
    } else {
        bytes = leiaLegado(pasta_);
    }
    const Leitura r(bytes);
    if (r.vazio()) return;
    EstadoECFSimulado& e = e_;
    r.campo("NumeroSerie", e.NumeroSerie);
    r.campo("NumeroCaixa", e.NumeroCaixa);
    r.campo("CNPJ", e.CNPJ);
    r.campo("IE", e.IE);
    r.campo("Marca", e.Marca);
    r.campo("Modelo", e.Modelo);
    r.campo("Tipo", e.Tipo);
    r.campo("Firmware", e.Firmware);
    r.campo("DataHoraUsuario", e.DataHoraUsuario);
    r.campo("DataHoraSoftwareBasico", e.DataHoraSoftwareBasico);
    r.campo("Substituicoes", e.Substituicoes);
    r.campo("IdAplicativo", e.IdAplicativo);
    r.campo("CapacidadeMemoriaFiscal", e.CapacidadeMemoriaFiscal);
    r.campo("COO", e.COO);
    r.campo("CCF", e.CCF);
    r.campo("GNF", e.GNF);
    r.campo("GRG", e.GRG);
    r.campo("CDC", e.CDC);
    r.campo("CRZ", e.CRZ);
    r.campo("CRO", e.CRO);
    r.campo("GrandeTotal", e.GrandeTotal);
    r.campo("HorarioVerao", e.HorarioVerao);
    r.campo("Truncamento", e.Truncamento);
    r.campo("Moeda", e.Moeda);
    r.campo("Unidade", e.Unidade);
    r.campo("LinhasEntreCupons", e.LinhasEntreCupons);
    e.Aliquotas.clear();
    for (const QStringList& p : r.lista("Aliquota", 3))
        e.Aliquotas << AliquotaECFSimulada{v(p[0]), p[1] == "S", v(p[2])};
    e.FormasPagamento = leia(r, "FormaPagamento");
    e.NaoFiscais = leia(r, "NaoFiscal");
    e.Relatorios = leia(r, "Relatorio");
    e.Departamentos.clear();
    for (const QStringList& p : r.lista("Departamento", 1)) e.Departamentos << p[0];
    r.campo("DataMovimento", e.DataMovimento);
    r.campo("DataUltimaReducao", e.DataUltimaReducao);
    r.campo("HoraUltimaReducao", e.HoraUltimaReducao);
    r.campo("VendaBruta", e.VendaBruta);
    r.campo("Cancelamentos", e.Cancelamentos);
    r.campo("Descontos", e.Descontos);
    r.campo("Acrescimos", e.Acrescimos);
    r.campo("Sangrias", e.Sangrias);
    r.campo("Suprimentos", e.Suprimentos);
    r.campo("TotalSubstituicao", e.TotalSubstituicao);
    r.campo("TotalIsencao", e.TotalIsencao);
    r.campo("TotalNaoIncidencia", e.TotalNaoIncidencia);
    QString documento;
    r.campo("Documento", documento);
    e.Documento = documentoDoNome(documento);
    r.campo("CupomDocumento", e.CupomDocumento);
    r.campo("CupomNome", e.CupomNome);
    r.campo("CupomEndereco", e.CupomEndereco);
    e.Itens.clear();
    for (const QStringList& p : r.lista("Item", 11)) e.Itens << itemDasPartes(p);
    r.campo("Ajuste", e.Ajuste);
    e.Pagamentos.clear();
    for (const QStringList& p : r.lista("Pagamento", 2)) e.Pagamentos << PagamentoECFSimulado{p[0], v(p[1])};
    r.campo("UltimoCupomCancelavel", e.UltimoCupomCancelavel);
    e.PagamentosUltimoCupom.clear();
    for (const QStringList& p : r.lista("PagamentoUltimoCupom", 2))
        e.PagamentosUltimoCupom << PagamentoECFSimulado{p[0], v(p[1])};
    r.campo("COOUltimoCupom", e.COOUltimoCupom);
    r.campo("TotalUltimoCupom", e.TotalUltimoCupom);
    e.UltimaReducao.clear();
    for (const QStringList& p : r.lista("UltimaReducao", 1)) e.UltimaReducao << p[0];
    for (const QStringList& p : r.lista("MemoriaFiscal", 6))
        e.MemoriaFiscal << ReducaoMFSimulada{QDate::fromString(p[0], Formato), QDate::fromString(p[1], Formato),
                                             p[2].toInt(), p[3].toInt(), v(p[4]), v(p[5])};
    // The items sold after that write; the next record goes after them.
    if (vaga >= 0 && !legado_) {
        gravado_ = true;
        refacaVendas();
    }
}

void ECFSimulado::refacaVendas() {
    const QByteArray b = leiaArquivo(caminho(pasta_, ArquivoVendas));
    qsizetype pos = 0;
    QByteArray linha;
    while (vendasAnotadas_ < LimiteVendas && e_.Documento == DocumentoECF::Cupom) {
        qsizetype fim = 0;
        if (!leiaRegistroVenda(b, pos, sequencia_, vendasAnotadas_ + 1, linha, fim)) break;
        // "Item.<n>=" with n the next item, then its parts.
        const QString texto = Codec::deWin1252(linha.endsWith("\r\n") ? linha.chopped(2) : linha);
        const qsizetype igual = texto.indexOf('=');
        const QString chave = QStringLiteral("Item.") + QString::number(e_.Itens.size() + 1);
        if (igual < 0 || QStringView(texto).left(igual) != chave) break;
        QStringList partes = texto.mid(igual + 1).split('\t');
        while (partes.size() < 11) partes << QString();
        const ItemECFSimulado item = itemDasPartes(partes);
        bool ehNumero = false;
        const int indice = item.aliquota.toInt(&ehNumero);
        if (item.aliquota != "FF" && item.aliquota != "II" && item.aliquota != "NN" &&
            (!ehNumero || indice < 1 || indice > e_.Aliquotas.size()))
            break;
        registreVenda(item);
        ++vendasAnotadas_;
        pos = fim;
    }
    fimVendas_ = pos;
}

bool ECFSimulado::anoteVenda(const ItemECFSimulado& item) {
    // The journal has the command's lines before the state has its effect.
    despejeJornal();
    if (!gravado_ || legado_ || vagaAtual_ < 0 || vendasAnotadas_ >= LimiteVendas) return false;
    const QByteArray r = registroVenda(sequencia_, vendasAnotadas_ + 1, linhaItem(int(e_.Itens.size()) - 1, item));
    const int fd = vagas_.descritor(VagaVendas, pasta_, ArquivoVendas);
    if (fd < 0) return false;
    qsizetype escritos = 0;
    while (escritos < r.size()) {
        const ssize_t n = ::pwrite(fd, r.constData() + escritos, size_t(r.size() - escritos), off_t(fimVendas_ + escritos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        escritos += n;
    }
    if (escritos != r.size()) {
        vagas_.feche(VagaVendas);
        return false;
    }
    ++vendasAnotadas_;
    fimVendas_ += r.size();
    return true;
}

template <typename W>
void ECFSimulado::monteEstado(W& w) {
    const EstadoECFSimulado& e = e_;
    w.campo("NumeroSerie", e.NumeroSerie);
    w.campo("NumeroCaixa", e.NumeroCaixa);
    w.campo("CNPJ", e.CNPJ);
    w.campo("IE", e.IE);
    w.campo("Marca", e.Marca);
    w.campo("Modelo", e.Modelo);
    w.campo("Tipo", e.Tipo);
    w.campo("Firmware", e.Firmware);
    w.campo("DataHoraUsuario", e.DataHoraUsuario);
    w.campo("DataHoraSoftwareBasico", e.DataHoraSoftwareBasico);
    w.campo("Substituicoes", e.Substituicoes);
    w.campo("IdAplicativo", e.IdAplicativo);
    w.campo("CapacidadeMemoriaFiscal", e.CapacidadeMemoriaFiscal);
    w.campo("COO", e.COO);
    w.campo("CCF", e.CCF);
    w.campo("GNF", e.GNF);
    w.campo("GRG", e.GRG);
    w.campo("CDC", e.CDC);
    w.campo("CRZ", e.CRZ);
    w.campo("CRO", e.CRO);
    w.campo("GrandeTotal", e.GrandeTotal);
    w.campo("HorarioVerao", e.HorarioVerao);
    w.campo("Truncamento", e.Truncamento);
    w.campo("Moeda", e.Moeda);
    w.campo("Unidade", e.Unidade);
    w.campo("LinhasEntreCupons", e.LinhasEntreCupons);
    for (int i = 0; i < e.Aliquotas.size(); ++i)
        w.partes("Aliquota", i + 1,
                 {v(e.Aliquotas[i].taxa), e.Aliquotas[i].iss ? "S" : "N", v(e.Aliquotas[i].totalDia)});
    escreva(w, "FormaPagamento", e.FormasPagamento);
    escreva(w, "NaoFiscal", e.NaoFiscais);
    escreva(w, "Relatorio", e.Relatorios);
    for (int i = 0; i < e.Departamentos.size(); ++i) w.partes("Departamento", i + 1, {e.Departamentos[i]});
    w.campo("DataMovimento", e.DataMovimento);
    w.campo("DataUltimaReducao", e.DataUltimaReducao);
    w.campo("HoraUltimaReducao", e.HoraUltimaReducao);
    w.campo("VendaBruta", e.VendaBruta);
    w.campo("Cancelamentos", e.Cancelamentos);
    w.campo("Descontos", e.Descontos);
    w.campo("Acrescimos", e.Acrescimos);
    w.campo("Sangrias", e.Sangrias);
    w.campo("Suprimentos", e.Suprimentos);
    w.campo("TotalSubstituicao", e.TotalSubstituicao);
    w.campo("TotalIsencao", e.TotalIsencao);
    w.campo("TotalNaoIncidencia", e.TotalNaoIncidencia);
    w.campo("Documento", nomeDocumento(e.Documento));
    w.campo("CupomDocumento", e.CupomDocumento);
    w.campo("CupomNome", e.CupomNome);
    w.campo("CupomEndereco", e.CupomEndereco);
    const QByteArray& itens = linhasItens_.atualize(e.Itens, mesmoItem, linhaItem);
    w.bloco(itens, linhasItens_.crc());
    w.campo("Ajuste", e.Ajuste);
    for (int i = 0; i < e.Pagamentos.size(); ++i)
        w.partes("Pagamento", i + 1, {e.Pagamentos[i].forma, v(e.Pagamentos[i].valor)});
    w.campo("UltimoCupomCancelavel", e.UltimoCupomCancelavel);
    for (int i = 0; i < e.PagamentosUltimoCupom.size(); ++i)
        w.partes("PagamentoUltimoCupom", i + 1,
                 {e.PagamentosUltimoCupom[i].forma, v(e.PagamentosUltimoCupom[i].valor)});
    w.campo("COOUltimoCupom", e.COOUltimoCupom);
    w.campo("TotalUltimoCupom", e.TotalUltimoCupom);
    for (int i = 0; i < e.UltimaReducao.size(); ++i) w.partes("UltimaReducao", i + 1, {e.UltimaReducao[i]});
    const QByteArray& memoria = linhasMF_.atualize(e.MemoriaFiscal, mesmaReducao, [](int i, const ReducaoMFSimulada& z) {
        return Escrita::linhaPartes("MemoriaFiscal", i + 1,
                                    {textoData(z.movimento), textoData(z.data), QString::number(z.crz),
                                     QString::number(z.coo), v(z.grandeTotal), v(z.vendaBruta)});
    });
    w.bloco(memoria, linhasMF_.crc());
    w.bytes(FimDoEstado);
}

void ECFSimulado::salve() {
    despejeJornal();
    Escrita w(tamanhoEstado_);
    monteEstado(w);
    // The new state goes over the older of the two files; the newer stays as it is until the write
    // is whole. No sync: the printer is simulated.
    const int vaga = vagaAtual_ == 0 ? 1 : 0;
    const uint64_t sequencia = proximaSequencia(sequencia_);
    qsizetype tamanho = 0;
    if (!w.grave(vagas_.descritor(vaga, pasta_, Vagas[vaga]), sequencia, tamanho)) {
        vagas_.feche(vaga);
        gravado_ = false;
        return;
    }
    sequencia_ = sequencia;
    vagaAtual_ = vaga;
    tamanhoEstado_ = TamanhoCabecalho + tamanho;
    // The items' records start again after this write; those of earlier writes are never read.
    gravado_ = true;
    vendasAnotadas_ = 0;
    fimVendas_ = 0;
    if (legado_) {
        // A whole state in the new files: the old single file is read no more.
        QFile::remove(caminho(pasta_, Arquivo));
        QFile::remove(caminho(pasta_, Arquivo) + ".novo");
        legado_ = false;
    }
}

QByteArray ECFSimulado::textoEstado(const QString& pasta) {
    int vaga;
    EstadoGravado gravado = maisNovo(pasta, vaga);
    if (vaga < 0) return leiaLegado(pasta);
    // With items sold since, the lines a whole write would hold now.
    ECFSimulado carregado(pasta);
    if (carregado.vendasAnotadas_ == 0 || carregado.sequencia_ != gravado.sequencia) return gravado.linhas;
    Escrita w;
    carregado.monteEstado(w);
    return w.texto();
}

bool ECFSimulado::graveTextoEstado(const QString& pasta, const QByteArray& texto) {
    int vaga;
    const EstadoGravado gravado = maisNovo(pasta, vaga);
    QByteArray bytes = QByteArray(TamanhoCabecalho, ' ') + texto;
    prepareCabecalho(bytes, proximaSequencia(gravado.sequencia));
    const int fd = abraVaga(caminho(pasta, Vagas[vaga == 0 ? 1 : 0]));
    const bool ok = graveTudo(fd, bytes);
    if (fd >= 0) ::close(fd);
    return ok;
}
