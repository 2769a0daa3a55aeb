#include "coupon/apos_venda.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/crc32.h"
#include "common/descritor.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "coupon/cupom_laterais.h"
#include "coupon/fechamento_cupom.h"
#include "coupon/manutencao_cupom.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/records/layout.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

const QString ChaveDA = QStringLiteral("VALOR_DA=");
const QString ChaveCartao = QStringLiteral("CARTAO");
const QString ChaveCheque = QStringLiteral("CHEQUE=");
const QString ChaveFeito = QStringLiteral("FEITO=");
const QString ChavePreVendas = QStringLiteral("PREVENDAS=");
const QString ChavePreVendasAtivas = QStringLiteral("PREVENDAS_ATIVAS=");
const QString ChaveOrcamentos = QStringLiteral("ORCAMENTOS=");
const QString ChaveTrocasOleo = QStringLiteral("TROCASOLEO=");
const QString ChaveCupom = QStringLiteral("CHAVE=");

QString textoChaves(const QList<int64_t>& chaves) {
    QStringList t;
    for (int64_t c : chaves) t << QString::number(c);
    return t.join(u',');
}
QList<int64_t> chavesDoTexto(const QString& texto) {
    QList<int64_t> chaves;
    for (const QString& c : texto.split(u',', Qt::SkipEmptyParts))
        if (const int64_t k = c.trimmed().toLongLong(); k > 0) chaves << k;
    return chaves;
}
const QChar SeparadorNota = u'|';

// A value of the note stays on its line.
QString umaLinha(const QString& texto) {
    QString t = texto;
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t;
}

// The note keeps its file from one closing to the next and is rewritten in place with one sync:
// a new file on every closing would cost its creation, a rename and a sync of the folder. Its
// first line gives the length and checksum of the data after it, so a write torn by a power cut
// reads as no note, as the old file not yet renamed in did. The marks follow the data up to the
// first zero byte; zeros fill the rest of the file, so nothing of an earlier note reads as a mark.
const QByteArray PrefixoNota = "NOTA=";

// The length and the check are written in base 16 with the letters a to p: the first line then
// holds no run of digits that a number looked for in the station's files could match by chance.
QByteArray emLetras(uint64_t valor) {
    QByteArray t;
    do {
        t.prepend(char('a' + (valor & 15)));
        valor >>= 4;
    } while (valor != 0);
    return t;
}

bool deLetras(const QByteArray& t, uint64_t& valor) {
    valor = 0;
    if (t.isEmpty() || t.size() > 16) return false;
    for (char c : t) {
        if (c < 'a' || c > 'p') return false;
        valor = (valor << 4) | uint64_t(c - 'a');
    }
    return true;
}
// A note written before the file kept its place: its lines from the first.
const QByteArray PrefixoNotaAntiga = "VALOR_DA=";

struct ConteudoNota {
    bool existe = false;
    QStringList linhas;  // the data's lines, then the marks
    qint64 fim = 0;      // where the next mark goes
};

// The complete lines of bytes[de, ate), CR LF or LF ended, and the offset after the last one: a
// line without its end is a write that stopped, and the next mark takes its place.
qint64 linhasCompletas(const QByteArray& bytes, qint64 de, qint64 ate, QStringList& linhas) {
    qint64 p = de;
    while (p < ate) {
        const qint64 nl = bytes.indexOf('\n', p);
        if (nl < 0 || nl >= ate) break;
        QByteArray l = bytes.mid(p, nl - p);
        if (l.endsWith('\r')) l.chop(1);
        linhas << Codec::deWin1252(l);
        p = nl + 1;
    }
    return p;
}

ConteudoNota interpreteNota(const QByteArray& bytes) {
    ConteudoNota n;
    if (bytes.startsWith(PrefixoNotaAntiga)) {
        n.existe = true;
        n.fim = linhasCompletas(bytes, 0, bytes.size(), n.linhas);
        return n;
    }
    if (!bytes.startsWith(PrefixoNota)) return n;
    const qint64 fimCabecalho = bytes.indexOf("\r\n");
    if (fimCabecalho < 0) return n;
    const QList<QByteArray> partes = bytes.mid(PrefixoNota.size(), fimCabecalho - PrefixoNota.size()).split(';');
    if (partes.size() != 2) return n;
    uint64_t tamanhoLido = 0, crc = 0;
    const qint64 inicio = fimCabecalho + 2;
    if (!deLetras(partes[0], tamanhoLido) || !deLetras(partes[1], crc) ||
        tamanhoLido > uint64_t(bytes.size() - inicio))
        return n;
    const qint64 tamanho = qint64(tamanhoLido);
    const QByteArrayView dados(bytes.constData() + inicio, tamanho);
    if (CRC32(dados) != crc) return n;
    n.existe = true;
    linhasCompletas(bytes, inicio, inicio + tamanho, n.linhas);
    const qint64 zero = bytes.indexOf('\0', inicio + tamanho);
    n.fim = linhasCompletas(bytes, inicio + tamanho, zero < 0 ? bytes.size() : zero, n.linhas);
    return n;
}

ConteudoNota leiaNota() {
    QFile f(ArquivoNotaAposVenda());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return interpreteNota(f.readAll());
}

// The note's own open for the marks of a pass, by its exact name: only this till writes it.
bool abraNota(Descritor& arquivo) { return arquivo.aberto() || arquivo.abra(ArquivoNotaAposVenda(), O_RDWR); }

// A mark written where the note's marks end; false when it could not be.
bool escrevaMarca(Descritor& arquivo, qint64 fim, const QByteArray& bytes) {
    return abraNota(arquivo) && arquivo.escrevaEm(fim, bytes);
}

// The note while a pass of the after-sale steps runs: read once (by its exact name: only this
// till writes it), its marks written through one handle, each before the next step.
struct NotaEmUso {
    int sessoes = 0;
    bool lida = false;
    ConteudoNota conteudo;
    Descritor arquivo;
};
NotaEmUso& notaEmUso() {
    static NotaEmUso n;
    return n;
}

NotaEmUso* notaDaSessao() {
    NotaEmUso& n = notaEmUso();
    if (n.sessoes <= 0) return nullptr;
    if (!n.lida) {
        n.lida = true;
        n.conteudo = leiaNota();
    }
    return &n;
}

// The note written anew or cleared: a pass under way reads it again.
void esquecaNotaDaSessao() {
    NotaEmUso& n = notaEmUso();
    n.arquivo.feche();
    n.conteudo = ConteudoNota();
    n.lida = false;
}

// A consumption index: the keys of the coupons, nothing else.
struct LayoutIndiceConsumo {
    static constexpr int Tamanho = 4;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
    };
};
using RegIndiceConsumo = Registro<LayoutIndiceConsumo>;

}  // namespace

QString ArquivoNotaAposVenda() {
    return caminho(frmMain().PastaPDV, QStringLiteral("APOS_VENDA_") + QString::number(frmMain().NumeroPDV) +
                                           QStringLiteral(".PND"));
}

namespace {

// The note written, its sync not yet made: its own handle, whether the file was new (its folder
// is synced with it), and a failed sync, which answers every later ask until the note is written
// anew or cleared.
struct SincroniaNota {
    int fd = -1;
    bool nova = false;
    bool falhou = false;
    // Written over the file's own blocks, its length unchanged: nothing but the data to sync.
    bool soDados = false;
};
SincroniaNota& sincroniaNota() {
    static SincroniaNota s;
    return s;
}

bool graveNota(const DadosAposVenda& d, int32_t chave, bool sincronizarDepois);

}  // namespace

bool GraveNotaAposVenda(const DadosAposVenda& d, int32_t chave) { return graveNota(d, chave, false); }

bool GraveNotaAposVendaSincronizandoDepois(const DadosAposVenda& d, int32_t chave) {
    return graveNota(d, chave, true);
}

bool SincronizacaoNotaPendente() { return sincroniaNota().fd >= 0; }

namespace {

// The pending note's open, its sync made: a pass under way writes its marks through it.
void entregueAberturaNota(SincroniaNota& s) {
    NotaEmUso& n = notaEmUso();
    if (n.sessoes > 0 && !n.arquivo.aberto()) n.arquivo.adote(s.fd);
    else ::close(s.fd);
    s.fd = -1;
}

}  // namespace

bool SincronizeNotaAposVenda() {
    SincroniaNota& s = sincroniaNota();
    if (s.falhou) return false;
    if (s.fd < 0) return true;
    const bool ok = ::fdatasync(s.fd) == 0;
    entregueAberturaNota(s);
    if (ok && s.nova) SincronizePastaDoArquivo(ArquivoNotaAposVenda());
    s.falhou = !ok;
    return ok;
}

namespace {
constexpr long SuperExt4 = 0xEF53, SuperXfs = 0x58465342;
}  // namespace

bool CommitLevaArquivo(Conexao& conexao, int fd) {
    // Asked of the engine each time: a switch of the database's writes made meanwhile counts.
    if (conexao.remota() || conexao.escritaSincrona() != 1) return false;
    struct statfs sistema {};
    if (::fstatfs(fd, &sistema) != 0 || (long(sistema.f_type) != SuperExt4 && long(sistema.f_type) != SuperXfs))
        return false;
    struct stat nota {}, banco {};
    return ::fstat(fd, &nota) == 0 && ::stat(QFile::encodeName(conexao.BancoDados).constData(), &banco) == 0 &&
           nota.st_dev == banco.st_dev;
}

void AdianteNotaParaTransacao(Conexao& conexao) {
    SincroniaNota& s = sincroniaNota();
    if (s.falhou || s.fd < 0 || !s.soDados || !CommitLevaArquivo(conexao, s.fd)) return;
    // The note's bytes on the disk, waited for: the commit's first page written through flushes
    // the disk, so they stay there before the commit does.
    int r;
    do r = ::sync_file_range(s.fd, 0, 0, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    while (r != 0 && errno == EINTR);
    if (r == 0) entregueAberturaNota(s);
}

namespace {

bool graveNota(const DadosAposVenda& d, int32_t chave, bool sincronizarDepois) {
    // A note written anew replaces one whose sync is still pending: that one is synced first, so
    // the disk never holds less than what was asked before. A failed sync refuses this write once.
    const bool anterior = SincronizeNotaAposVenda();
    sincroniaNota().falhou = false;
    if (!anterior) return false;
    QStringList l;
    l << ChaveDA + QString::number(d.valorDadosAdicionais);
    for (int k = 0; k < 4; ++k) l << ChaveCartao + QString::number(k + 1) + '=' + umaLinha(d.cartoes[size_t(k)]);
    l << ChavePreVendas + textoChaves(d.preVendas) << ChavePreVendasAtivas + textoChaves(d.preVendasAtivas)
      << ChaveOrcamentos + textoChaves(d.orcamentos) << ChaveTrocasOleo + textoChaves(d.trocasOleo);
    for (const ChequeDaVenda& c : d.cheques)
        l << ChaveCheque + QStringList{QString::number(c.linha), QString::number(c.formaPg), QString::number(c.caixa),
                                       QString::number(c.recebidoPor), umaLinha(c.dataDeposito).remove(SeparadorNota),
                                       umaLinha(c.texto)}
                               .join(SeparadorNota);
    esquecaNotaDaSessao();
    QByteArray dados;
    for (const QString& linha : l) dados += Codec::paraWin1252(linha) + "\r\n";
    QByteArray bytes = PrefixoNota + emLetras(uint64_t(dados.size())) + ';' + emLetras(CRC32(dados)) +
                       "\r\n" + dados;
    // The key goes as the first mark, in the same write.
    if (chave > 0) bytes += Codec::paraWin1252(ChaveCupom + QString::number(chave)) + "\r\n";
    const QString arquivo = ArquivoNotaAposVenda();
    // The file of the last closing, else a new one (its folder is synced with it).
    Descritor aberta;
    bool nova = false;
    if (!aberta.abra(arquivo, O_RDWR)) {
        if (errno != ENOENT || !aberta.abra(arquivo, O_RDWR | O_CREAT | O_EXCL)) return false;
        nova = true;
    }
    const int fd = aberta.solte();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    // Room for the marks; never shorter than the file, whose rest is zeroed.
    constexpr qint64 Bloco = 4096;
    const qint64 tamanho = qMax(qint64(st.st_size), (bytes.size() + 1024 + Bloco - 1) / Bloco * Bloco);
    bytes.append(tamanho - bytes.size(), '\0');
    if (!Descritor::EscrevaTudoEm(fd, 0, bytes)) {
        ::close(fd);
        return false;
    }
    if (sincronizarDepois) {
        // This open is the one synced later.
        SincroniaNota& pendente = sincroniaNota();
        pendente.fd = fd;
        pendente.nova = nova;
        pendente.soDados = !nova && qint64(st.st_size) == tamanho;
        if (::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) != 0 && !SincronizeNotaAposVenda()) return false;
    } else {
        const bool sincronizada = ::fdatasync(fd) == 0;
        ::close(fd);
        if (!sincronizada) return false;
        if (nova) SincronizePastaDoArquivo(arquivo);
    }
    // A pass under way takes the note as written, without reading it back.
    NotaEmUso& n = notaEmUso();
    if (n.sessoes > 0) {
        n.conteudo = interpreteNota(bytes);
        n.lida = true;
    }
    return true;
}

}  // namespace

bool ExisteNotaAposVenda() {
    if (const NotaEmUso* n = notaDaSessao()) return n->conteudo.existe;
    return leiaNota().existe;
}

bool LeiaNotaAposVenda(DadosAposVenda& d) {
    d = DadosAposVenda();
    QStringList linhas;
    const ConteudoNota lida = notaDaSessao() ? notaDaSessao()->conteudo : leiaNota();
    if (!lida.existe) return false;
    linhas = lida.linhas;
    for (const QString& l : linhas) {
        if (l.startsWith(ChaveDA)) {
            d.valorDadosAdicionais = l.mid(ChaveDA.size()).toInt();
        } else if (l.startsWith(ChavePreVendas)) {
            d.preVendas = chavesDoTexto(l.mid(ChavePreVendas.size()));
        } else if (l.startsWith(ChavePreVendasAtivas)) {
            d.preVendasAtivas = chavesDoTexto(l.mid(ChavePreVendasAtivas.size()));
        } else if (l.startsWith(ChaveOrcamentos)) {
            d.orcamentos = chavesDoTexto(l.mid(ChaveOrcamentos.size()));
        } else if (l.startsWith(ChaveTrocasOleo)) {
            d.trocasOleo = chavesDoTexto(l.mid(ChaveTrocasOleo.size()));
        } else if (l.startsWith(ChaveCheque)) {
            const QString resto = l.mid(ChaveCheque.size());
            const QStringList p = resto.split(SeparadorNota);
            if (p.size() < 6) continue;
            ChequeDaVenda c;
            c.linha = p[0].toInt();
            c.formaPg = p[1].toInt();
            c.caixa = p[2].toInt();
            c.recebidoPor = p[3].toInt();
            c.dataDeposito = p[4];
            // The cheque's text is the rest, whatever it holds.
            c.texto = resto.section(SeparadorNota, 5);
            d.cheques << c;
        } else if (l.startsWith(ChaveCartao) && l.size() > ChaveCartao.size() + 1 &&
                   l[ChaveCartao.size() + 1] == u'=') {
            const int n = l[ChaveCartao.size()].digitValue();
            if (n >= 1 && n <= 4) d.cartoes[size_t(n - 1)] = l.mid(ChaveCartao.size() + 2);
        }
    }
    return true;
}

void ApagueNotaAposVenda() {
    SincronizeNotaAposVenda();
    sincroniaNota().falhou = false;
    // Through the open the pass's marks went by, when there is one (only this till writes the
    // note, by its exact name).
    Descritor aberta;
    if (NotaEmUso& n = notaEmUso(); n.arquivo.aberto()) aberta.adote(n.arquivo.solte());
    esquecaNotaDaSessao();
    if (!aberta.aberto() && !aberta.abra(ArquivoNotaAposVenda(), O_RDWR)) return;
    // Its first line zeroed: the file stays for the next note.
    struct stat st {};
    const bool zerada = ::fstat(aberta.fd(), &st) == 0 &&
                        aberta.escrevaEm(0, QByteArray(int(qMin<qint64>(st.st_size, 64)), '\0')) &&
                        ::fdatasync(aberta.fd()) == 0;
    if (!zerada) {
        aberta.feche();
        QFile::remove(ArquivoNotaAposVenda());
        SincronizePastaDoArquivo(ArquivoNotaAposVenda());
    }
}

SessaoNotaAposVenda::SessaoNotaAposVenda() {
    NotaEmUso& n = notaEmUso();
    if (n.sessoes++ == 0) n.lida = false;
}

SessaoNotaAposVenda::~SessaoNotaAposVenda() {
    NotaEmUso& n = notaEmUso();
    if (--n.sessoes == 0) esquecaNotaDaSessao();
}

bool PassoAposVendaFeito(const char* passo) {
    const QString linha = ChaveFeito + QString::fromLatin1(passo);
    if (NotaEmUso* n = notaDaSessao()) return n->conteudo.linhas.contains(linha);
    return leiaNota().linhas.contains(linha);
}

namespace {

// A line added where the note's marks end; false when it could not be written.
bool acrescenteMarca(const QString& linha) {
    bool ok = true;
    const QByteArray bytes = Codec::paraWin1252(linha) + "\r\n";
    if (NotaEmUso* n = notaDaSessao()) {
        if (n->conteudo.existe) {
            ok = escrevaMarca(n->arquivo, n->conteudo.fim, bytes);
            if (ok) {
                n->conteudo.linhas << linha;
                n->conteudo.fim += bytes.size();
            }
        }
    } else if (const ConteudoNota lida = leiaNota(); lida.existe) {
        Descritor arquivo;
        ok = escrevaMarca(arquivo, lida.fim, bytes);
    }
    return ok;
}

}  // namespace

void MarquePassoAposVendaNoDisco(const char* passo) {
    // The note itself first, when its own sync is still to come.
    SincronizeNotaAposVenda();
    bool ok = acrescenteMarca(ChaveFeito + QString::fromLatin1(passo));
    if (ok) {
        NotaEmUso* n = notaDaSessao();
        Descritor proprio;
        Descritor& arquivo = n && n->arquivo.aberto() ? n->arquivo : proprio;
        if (arquivo.aberto() || arquivo.abra(ArquivoNotaAposVenda(), O_RDWR)) {
            int r;
            do r = ::fdatasync(arquivo.fd());
            while (r != 0 && errno == EINTR);
            ok = r == 0;
        }
    }
    if (!ok)
        frmMain().SystemLog(QStringLiteral("Erro em disco ao registrar o passo \"") + QString::fromLatin1(passo) +
                            QStringLiteral("\" em ") + ArquivoNotaAposVenda());
    PassoFechamento(passo);
}

void MarquePassoAposVenda(const char* passo) {
    if (!acrescenteMarca(ChaveFeito + QString::fromLatin1(passo)))
        frmMain().SystemLog(QStringLiteral("Erro em disco ao registrar o passo \"") + QString::fromLatin1(passo) +
                            QStringLiteral("\" em ") + ArquivoNotaAposVenda());
    PassoFechamento(passo);
}

int32_t ChaveNotaAposVenda() {
    const QStringList linhas = notaDaSessao() ? notaDaSessao()->conteudo.linhas : leiaNota().linhas;
    for (auto l = linhas.crbegin(); l != linhas.crend(); ++l)
        if (l->startsWith(ChaveCupom)) return l->mid(ChaveCupom.size()).toInt();
    return 0;
}

QString ChavesAutomacaoItens(const QVector<RegCupomProduto>& itens) {
    QString ids;
    for (const RegCupomProduto& i : itens)
        if (!i.leia<"CANCELADO">() && i.leia<"INDEXFIELD_PEMUAUT">() > 0)
            ids += DelimitadorCampos + QString::number(i.leia<"INDEXFIELD_PEMUAUT">()) + DelimitadorCampos;
    return ids;
}

bool GraveIndiceConsumo(int32_t chave, const QString& nome) {
    const QString pasta = PastaInfoConsumo();
    QDir().mkpath(pasta);
    const QString arquivo = pasta + nome + QStringLiteral(".NFO");
    OpcoesTravaRede o;
    o.aguardar = true;
    TravaArquivoControle trava(QStringLiteral("INFOCONSUMO"), o);
    if (!trava) return false;
    RegIndiceConsumo r;
    // Written once: a closing finished by the recovery finds its key there already.
    if (auto f = AbraCadastro(arquivo, RegIndiceConsumo::Tamanho)) {
        const int32_t lugar = BusqueRegistroPorChave(*f, chave, r);
        if (lugar >= 0 && r.chave() == chave) return true;
        if (lugar < -1) return false;
    }
    r.grave<"INDEXFIELD">(chave);
    return GraveRegistroOrdenado(arquivo, r, true) == ResultadoGravacao::Ok;
}

bool GraveIndicesConsumo(const RegCupom& c) {
    bool gravou = false;
    const QString placa = NomeIndiceConsumoPlaca(c.leia<"PLACA">());
    if (!placa.isEmpty()) gravou = GraveIndiceConsumo(c.chave(), placa) || gravou;
    const QString documento = NomeIndiceConsumoDocumento(c.leia<"CPFCNPJ">());
    if (!documento.isEmpty()) gravou = GraveIndiceConsumo(c.chave(), documento) || gravou;
    return gravou;
}

bool RegistreCodigosCartaoCupom(const RegCupom& cabecalho, const std::array<QString, 4>& cartoes) {
    bool ok = true;
    for (int k = 0; k < 4; ++k) {
        const QString codigo = cartoes[size_t(k)].left(60);
        const int32_t forma = cabecalho.leia<"FORMAPG_COD">(k);
        if (codigo.isEmpty() || forma <= 0) continue;
        RegFormaPagamento f;
        if (!ReturnFormaPagamento_ByIndex(forma, f)) continue;
        const int tipo = f.leia<"TIPO">();
        if (tipo != 4 && tipo != 5 && tipo != 6 && tipo != 8) continue;
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("UPDATE CUPOM_PGTO SET DADOS_ADICIONAIS = :D WHERE INDEXFIELD_CUPOM_MAIN = :K "
                                    "AND SEQ = :S"));
        q->parametro(QStringLiteral("D"), codigo);
        q->parametro(QStringLiteral("K"), cabecalho.chave());
        q->parametro(QStringLiteral("S"), k + 1);
        ok = BD().FB_EXECSQLPROTECTED_Query(*q, *t) && ok;
    }
    return ok;
}

void RegistreCodigosCartaoAposVenda(const RegCupom& cupom, const DadosAposVenda& dados) {
    if (PassoAposVendaFeito(PassoAposVenda::CodigosCartao)) return;
    RegistreCodigosCartaoCupom(cupom, dados.cartoes);
    MarquePassoAposVenda(PassoAposVenda::CodigosCartao);
}

void RegistreDadosAdicionaisAposVenda(int32_t chave, const DadosAposVenda& dados) {
    if (PassoAposVendaFeito(PassoAposVenda::DadosAdicionais)) return;
    if (chave > 0 && dados.valorDadosAdicionais > 0) {
        // Other marks of the coupon (its change voucher's issue) stay.
        RegCupomDA da;
        if (!ReturnCupomDadosAdicionais(chave, da)) ClearCupomDadosAdicionais(da);
        da.grave<"INDEXFIELD">(chave);
        da.grave<"VALE_RECEBIDO">(dados.valorDadosAdicionais);
        if (SaveCupomDadosAdicionais(da) != 0)
            SystemLogAviso(QStringLiteral("Erro em disco ao salvar os dados adicionais do cupom fiscal (indexfield ") +
                           QString::number(chave) + QStringLiteral(")!"));
    }
    MarquePassoAposVenda(PassoAposVenda::DadosAdicionais);
}
