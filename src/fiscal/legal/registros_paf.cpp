#include "fiscal/legal/registros_paf.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/codec.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/records/layouts_afericao.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "fiscal/legal/campos_paf.h"
#include "fiscal/legal/documentos_periodo.h"
#include "fiscal/legal/movimento_ecf.h"
#include "fiscal/menufiscal/estoque_dia.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "printers/assinatura_ead.h"
#include "pumps/cache_bicos.h"
#include "pumps/intervencoes_bombas.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>
#include <charconv>
#include <future>
#include <map>
#include <vector>

namespace {

const QString ArquivoLogPassos = QStringLiteral("RELATORIO - TEMPO PROCESSAMENTO VENDAS PERIODO.TXT");

QString cnpjEstacao() { return ReturnSoDigitos(frmMain().CNPJ); }

// A record file read whole; false with the source named when it is missing or damaged.
template <class L>
bool leiaArquivo(const QString& arquivo, const std::function<void(const Registro<L>&)>& visite, QString& falha) {
    const FimVarredura fim = VarraArquivo<L>(arquivo, [&](const Registro<L>& r, int64_t) {
        visite(r);
        return false;
    });
    if (fim == FimVarredura::SemArquivo) {
        falha = QStringLiteral("Arquivo ") + QFileInfo(arquivo).fileName() + QStringLiteral(" NÃO encontrado!");
        return false;
    }
    if (fim == FimVarredura::ErroLeitura) {
        falha = QStringLiteral("Erro de leitura em disco no arquivo ") + QFileInfo(arquivo).fileName() + QStringLiteral("!");
        return false;
    }
    return true;
}

// A file that may be absent (nothing ever stored) but never unreadable.
template <class L>
bool leiaArquivoOpcional(const QString& arquivo, const std::function<void(const Registro<L>&)>& visite, QString& falha) {
    if (!QFile::exists(arquivo)) return true;
    return leiaArquivo<L>(arquivo, visite, falha);
}

// A coupon file the period's walk could not read, in the words of the record files' readers above.
bool fonteLida(const FalhaFonte& f, QString& falha) {
    if (f.ok) return true;
    falha = f.ausente ? QStringLiteral("Arquivo ") + f.arquivo + QStringLiteral(" NÃO encontrado!")
                      : QStringLiteral("Erro de leitura em disco no arquivo ") + f.arquivo + QStringLiteral("!");
    return false;
}

bool registre(const LinhaPAF& l, QStringList& linhas, QString& falha) {
    if (!l.falha().isEmpty()) {
        falha = l.falha();
        return false;
    }
    linhas << l.texto();
    return true;
}

// The unit of an item, with question marks up to six when its record does not match its check.
QString unidadeMarcada(const QString& sigla, bool integro) {
    const QString u = sigla.toUpper();
    return integro ? u : u.leftJustified(6, u'?');
}

QString codigoCombustivel(const RegCombustivel& c) { return QString::number(c.leia<"CodigoCombustivel">().parteInteira()); }

// A document that is an invoice rather than a coupon.
bool notaFiscal(const RegCupom& c) { return Cupom_IsSerieD(c) || Cupom_IsNFeCF(c) || Cupom_IsNFe(c); }

}  // namespace

bool ReturnRegistroU1(QStringList& linhas, QString& falha) {
    linhas.clear();
    const EstadoMain& m = frmMain();
    LinhaPAF u1(QStringLiteral("U1"));
    // The registration without its mask: cut with it, the number would be wrong.
    u1.c(m.CNPJ).a(TireMascara(m.InscricaoEstadual), 14).a(QString(), 14).a(m.RazaoSocial, 50);
    return registre(u1, linhas, falha);
}

bool ReturnRegistroA2(int32_t de, int32_t ate, QStringList& linhas, QString& falha) {
    linhas.clear();
    struct Total {
        int32_t dia;
        QString nome, codigo;
        Valor total;
    };
    std::map<std::tuple<int32_t, QString, QString>, Total> totais;
    // Only the period's entries of the date index are read, from the first of its first day.
    const FalhaFonte lida = PercorraDocumentosDoPeriodo(de, ate, [](const RegCupom&) { return false; },
                                                        [&](const RegCupom& c, const QVector<RegCupomProduto>&) {
        if (c.leia<"CANCELADO">()) return true;
        const bool nota = notaFiscal(c);
        const int32_t dia = DataToDiaSerial(c.leia<"DATA">());
        // The change went back out of the payments that overpaid, the last one first: each
        // means counts what stayed, as the printer's totals do.
        Valor pago[4];
        Valor pagos;
        for (int i = 0; i < 4; ++i) {
            if (c.leia<"FORMAPG_COD">(i) > 0) pago[i] = c.leia<"VALOR">(i);
            pagos += pago[i];
        }
        Valor troco = pagos - c.leia<"TOTAL">();
        for (int i = 3; i >= 0 && troco > Valor(); --i) {
            const Valor tirado = pago[i] > troco ? troco : pago[i] > Valor() ? pago[i] : Valor();
            pago[i] -= tirado;
            troco -= tirado;
        }
        for (int i = 0; i < 4; ++i) {
            const int32_t forma = c.leia<"FORMAPG_COD">(i);
            if (forma <= 0) continue;
            RegFormaPagamento f;
            const QString nome = ReturnFormaPagamento_ByIndex(forma, f)
                                     ? f.leia<"DESCRICAOFISCAL">().trimmed().left(30)
                                     : (QStringLiteral("FORMA DE PGTO COD ") + QString::number(forma) +
                                        QStringLiteral(" NAO LOCALIZADA")).left(30);
            const QString codigo = nota ? QStringLiteral("3") : QStringLiteral("1");
            Total& t = totais.try_emplace({dia, nome, codigo}, Total{dia, nome, codigo, Valor()}).first->second;
            t.total += pago[i];
        }
        return true;
    });
    if (!fonteLida(lida, falha)) return false;
    for (const auto& [chave, t] : totais) {
        LinhaPAF a2(QStringLiteral("A2"));
        a2.d(t.dia).a(t.nome, 25).a(t.codigo, 1).v(2, 12, t.total);
        if (!registre(a2, linhas, falha)) return false;
    }
    return true;
}

namespace {

// Each byte's place in the order of the characters it stands for, so lines made as bytes sort as
// their texts did.
const std::array<uint8_t, 256>& ordemBytes() {
    static const std::array<uint8_t, 256> ordem = [] {
        std::array<uint8_t, 256> bytes, r;
        for (int b = 0; b < 256; ++b) bytes[size_t(b)] = uint8_t(b);
        std::sort(bytes.begin(), bytes.end(), [](uint8_t x, uint8_t y) { return Codec::deByte(x) < Codec::deByte(y); });
        for (int i = 0; i < 256; ++i) r[bytes[size_t(i)]] = uint8_t(i);
        return r;
    }();
    return ordem;
}

// A catalogue's lines made as the file's bytes in buffers of their own, then handed on in the order
// of their code (columns 17-30, which every line fills), lines of one code in the order of their
// records: no text, list entry or copy per line. The lines of one part of the catalogue, made on
// another thread, are taken over whole (junte); the lines that came in order from the first are not
// sorted again, only merged with the sorted rest (the fuels after a catalogue kept in code order).
class LinhasCatalogo {
public:
    // A line of the record of that place; without one, after every line so far.
    void acrescente(QByteArrayView linha, int64_t ordem = -1) {
        const std::array<uint8_t, 256>& ordemBytes_ = ordemBytes();
        if (segmentos_.empty()) segmentos_.emplace_back();
        Chave k;
        for (qsizetype i = 16; i < 30; ++i)
            k.codigo = k.codigo << 8 | ordemBytes_[static_cast<unsigned char>(i < linha.size() ? linha[i] : 0)];
        k.inicio = uint32_t(segmentos_.back().size());
        k.tamanho = uint32_t(linha.size());
        k.segmento = uint32_t(segmentos_.size() - 1);
        k.ordem = uint32_t(ordem >= 0 ? ordem : proxima_);
        proxima_ = std::max<int64_t>(proxima_, int64_t(k.ordem) + 1);
        if (emOrdem_ == chaves_.size() && (chaves_.empty() || !(k < chaves_.back()))) ++emOrdem_;
        chaves_.push_back(k);
        segmentos_.back().append(linha);
    }
    // The lines of the catalogue's next part after these. Two parts each in order are merged, so
    // parts sorted side by side are never sorted again.
    void junte(LinhasCatalogo&& outra) {
        if (outra.chaves_.empty()) return;
        const uint32_t base = uint32_t(segmentos_.size());
        const size_t antes = chaves_.size();
        const bool ambasEmOrdem = emOrdem_ == antes && outra.emOrdem_ == outra.chaves_.size();
        if (emOrdem_ == antes && (chaves_.empty() || !(outra.chaves_.front() < chaves_.back())))
            emOrdem_ += outra.emOrdem_;
        chaves_.reserve(chaves_.size() + outra.chaves_.size());
        for (Chave k : outra.chaves_) {
            k.segmento += base;
            chaves_.push_back(k);
        }
        for (QByteArray& s : outra.segmentos_) segmentos_.push_back(std::move(s));
        proxima_ = std::max(proxima_, outra.proxima_);
        outra.limpe();
        if (ambasEmOrdem && emOrdem_ != chaves_.size()) {
            std::inplace_merge(chaves_.begin(), chaves_.begin() + std::ptrdiff_t(antes), chaves_.end());
            emOrdem_ = chaves_.size();
        }
    }
    // The lines put in code order now (a part's own thread sorts its lines).
    void ordene() {
        const auto ordenadas = chaves_.begin() + std::ptrdiff_t(emOrdem_);
        if (ordenadas != chaves_.end()) {
            std::sort(ordenadas, chaves_.end());
            std::inplace_merge(chaves_.begin(), ordenadas, chaves_.end());
        }
        emOrdem_ = chaves_.size();
    }
    bool vazio() const { return chaves_.empty(); }
    // Room for that many lines of the catalogue's widths (what stays unused is never touched).
    void reserve(qsizetype linhas) {
        if (segmentos_.empty()) segmentos_.emplace_back();
        segmentos_.back().reserve(linhas * 112);
        chaves_.reserve(size_t(linhas));
    }
    qsizetype tamanho() const {
        qsizetype n = qsizetype(chaves_.size()) * 2;
        for (const QByteArray& s : segmentos_) n += s.size();
        return n;
    }
    // The lines in code order, each ended by CR LF, handed on in pieces, so a catalogue's tens of
    // megabytes are never assembled: entregue takes the piece's bytes and leaves in it a buffer of
    // that size for the next; false when it refused a piece.
    bool entregueOrdenadas(const std::function<bool(QByteArray&)>& entregue) {
        ordene();
        uint32_t maior = 0;
        for (const Chave& k : chaves_) maior = std::max(maior, k.tamanho);
        const qsizetype tamanhoPeca = std::max<qsizetype>(1 << 20, qsizetype(maior) + 2);
        QByteArray peca(tamanhoPeca, Qt::Uninitialized);
        qsizetype usado = 0;
        const auto entreguePeca = [&] {
            peca.resize(usado);
            usado = 0;
            const bool ok = entregue(peca);
            peca.resize(tamanhoPeca);
            return ok;
        };
        for (const Chave& k : chaves_) {
            if (usado + k.tamanho + 2 > tamanhoPeca && !entreguePeca()) return false;
            char* d = std::copy_n(segmentos_[k.segmento].constData() + k.inicio, k.tamanho, peca.data() + usado);
            d[0] = '\r';
            d[1] = '\n';
            usado += k.tamanho + 2;
        }
        return usado == 0 || entreguePeca();
    }
    void limpe() {
        segmentos_ = {};
        chaves_ = {};
        proxima_ = 0;
        emOrdem_ = 0;
    }

private:
    struct Chave {
        unsigned __int128 codigo = 0;  // the code's 14 bytes by their places, the first the highest
        uint32_t inicio = 0, tamanho = 0, segmento = 0, ordem = 0;
        bool operator<(const Chave& o) const { return codigo != o.codigo ? codigo < o.codigo : ordem < o.ordem; }
    };
    std::vector<QByteArray> segmentos_;
    std::vector<Chave> chaves_;
    int64_t proxima_ = 0;
    size_t emOrdem_ = 0;  // how many lines from the first came in order
};

// A stored text as its trimmed text would be written: the code page maps byte for character, so
// the blanks cut are the bytes whose characters are blanks.
QByteArrayView aparado(QByteArrayView b) {
    static const std::array<bool, 256> brancos = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 256; ++c) t[size_t(c)] = Codec::deByte(static_cast<unsigned char>(c)).isSpace();
        return t;
    }();
    const auto branco = [](char c) { return brancos[static_cast<unsigned char>(c)]; };
    while (!b.isEmpty() && branco(b.front())) b = b.sliced(1);
    while (!b.isEmpty() && branco(b.back())) b.chop(1);
    return b;
}

// The decimal digits of a code, as QString::number writes them.
struct Numero {
    char texto[24];
    int tamanho = 0;
    explicit Numero(int64_t n) { tamanho = int(std::to_chars(texto, texto + sizeof texto, n).ptr - texto); }
    QByteArrayView vista() const { return {texto, tamanho}; }
};

// The catalogue's records: P2 (every product and fuel) and E2 with its E3 (the stock of the shop
// products and fuels, or of those chosen). One walk of each file serves both, so the file that
// holds both reads and checks each product once. Each kind keeps its own verdict.
//
// What the walk needs is gathered first by the thread that asks (the stock, the E3 line, the
// fuels, whose stock may come from the tanks): the product walk that follows reads the product
// file and these alone, so the file's other records may be made beside it.
struct Catalogo {
    LinhasCatalogo p2, e2;
    QByteArray e3;  // the E3 line with its end, after the sorted E2 lines
    bool okP2 = true, okE2 = true;
    QString falhaP2, falhaE2;
    bool entregueP2(const std::function<bool(QByteArray&)>& entregue) { return p2.entregueOrdenadas(entregue); }
    bool entregueE2(const std::function<bool(QByteArray&)>& entregue) {
        QByteArray fim = e3;
        return e2.entregueOrdenadas(entregue) && (fim.isEmpty() || entregue(fim));
    }

    bool comP2 = false, comE2 = false, parcial = false, e2Produtos = false, e2Combustiveis = false;
    QString arquivoProdutos;
    qsizetype registrosProdutos = 0;
    QSet<QString> escolhidosProdutos;
    EstoqueDoDia estoque;
    LinhaPAF e3Linha{QStringLiteral("E3")};
    // The station's document, the same in every line: its field made once, its fault the first line's.
    LinhaPAF documentoP2{QStringLiteral("P2")}, documentoE2{QStringLiteral("E2")};
    QByteArray documento;
    // The fuels' lines, read before the products but placed after them, as the files are walked;
    // their first faults, and the fuel file's failure for the kinds it was read for.
    QList<QByteArray> linhasP2Combustiveis, linhasE2Combustiveis;
    QString erroP2Combustiveis, erroE2Combustiveis;
    bool combustiveisLidos = true, leituraP2Combustiveis = false, leituraE2Combustiveis = false;
    QString falhaCombustiveis;
};

// A product's or fuel's P2 line; the first fault of the kind in erro, the document's before the line's.
template <class Destino>
void linhaP2(const Catalogo& r, LinhaBytesPAF& l, QString& erro, const Destino& acrescente, QByteArrayView codigo,
             QByteArrayView descricao, QByteArrayView unidade, char ippt, char situacao, Valor aliquota, Valor preco) {
    if (erro.isEmpty()) erro = r.documentoP2.falha();
    l.recomece();
    const char campos[] = {'T', ippt, situacao};
    l.a(r.documento, 14).a(codigo, 14).a(descricao, 50).a(unidade, 6).a(QByteArrayView(campos, 3), 3);
    if (situacao == 'T' || situacao == 'S') l.v(2, 4, aliquota);
    else l.a("0000", 4);
    l.v(2, 12, preco);
    if (erro.isEmpty()) erro = l.falha();
    acrescente(l.bytes());
}

template <class Destino>
void linhaE2(const Catalogo& r, LinhaBytesPAF& l, QString& erro, const Destino& acrescente, QByteArrayView codigo,
             QByteArrayView descricao, QByteArrayView unidade, Valor quantidade) {
    if (erro.isEmpty()) erro = r.documentoE2.falha();
    l.recomece();
    l.a(r.documento, 14).a(codigo, 14).a(descricao, 50).a(unidade, 6).a(quantidade < Valor() ? "-" : "+", 1)
        .v(3, 9, quantidade);
    if (erro.isEmpty()) erro = l.falha();
    acrescente(l.bytes());
}

// Everything but the product walk, on the asking thread.
void prepareCatalogo(bool comP2, bool comE2, const QStringList& produtos, const QStringList& combustiveis, Catalogo& r) {
    const QString cnpj = cnpjEstacao();
    r.comP2 = comP2;
    r.comE2 = comE2;
    r.parcial = !produtos.isEmpty() || !combustiveis.isEmpty();
    r.e2Produtos = comE2 && (!r.parcial || !produtos.isEmpty());
    r.e2Combustiveis = comE2 && (!r.parcial || !combustiveis.isEmpty());
    r.arquivoProdutos = CaminhoDados("PRODUTOS.DAT");
    r.registrosProdutos = QFileInfo(encontreArquivo(r.arquivoProdutos)).size() / RegProduto::Tamanho;
    LinhaPAF& e3 = r.e3Linha;
    if (comE2) {
        LeiaEstoqueFinalDoDia(r.estoque);
        const EstoqueDoDia& estoque = r.estoque;
        const EstadoMain& m = frmMain();
        QStringList marca;
        if (QFile::exists(ArquivoMarcaEstoqueDoDia()) && CarregueArquivoTexto(ArquivoMarcaEstoqueDoDia(), marca) &&
            !marca.isEmpty()) {
            e3.a(estoque.valor(QStringLiteral("NUMERO_FABRICACAO")), 20).a(estoque.valor(QStringLiteral("MF_ADICIONAL")), 1)
                .a(estoque.valor(QStringLiteral("TIPO_ECF")), 7).a(estoque.valor(QStringLiteral("MARCA_ECF")), 20)
                .a(estoque.valor(QStringLiteral("MODELO_ECF")), 20).dt(marca.value(0).trimmed())
                .a(ReturnSoDigitos(marca.value(1)).leftJustified(6, u'0'), 6);
        } else {
            const QString serie = m.NumeroSerieECF;
            const bool sb = QFile::exists(caminho(m.PastaDados, serie + QStringLiteral(".SB")));
            const auto chave = [&](const char* c) { return sb ? LeiaChaveSB(serie, QString::fromLatin1(c)) : QString(); };
            e3.a(serie, 20).a(chave("SWB.MFADICIONAL="), 1).a(sb ? QStringLiteral("ECF-IF") : QString(), 7)
                .a(chave("SWB.MARCAECF="), 20).a(chave("SWB.MODELOECF="), 20).dt(ReturnDataAtual())
                .a(ReturnSoDigitos(ReturnHoraAtual()), 6);
        }
    }
    r.escolhidosProdutos = QSet<QString>(produtos.begin(), produtos.end());
    const QSet<QString> escolhidosCombustiveis(combustiveis.begin(), combustiveis.end());
    r.documentoP2.c(cnpj);
    r.documentoE2.c(cnpj);
    r.documento = Codec::paraWin1252(QStringView(r.documentoP2.texto()).sliced(2));
    // The fuels read for the kinds the products' walk may leave standing; what it does not is let go then.
    r.leituraP2Combustiveis = comP2;
    r.leituraE2Combustiveis = r.e2Combustiveis;
    if (!r.leituraP2Combustiveis && !r.leituraE2Combustiveis) return;
    LinhaBytesPAF linhaP2Bytes("P2"), linhaE2Bytes("E2");
    const auto p2 = [&](QByteArrayView l) { r.linhasP2Combustiveis << l.toByteArray(); };
    const auto e2 = [&](QByteArrayView l) { r.linhasE2Combustiveis << l.toByteArray(); };
    r.combustiveisLidos = leiaArquivo<LayoutCombustivel>(CaminhoDados(ArquivoCombustiveis), [&](const RegCombustivel& c) {
        if (c.leia<"DELETED">()) return;
        const bool comP2 = r.leituraP2Combustiveis;
        const bool comE2 = r.leituraE2Combustiveis &&
                           (!r.parcial || escolhidosCombustiveis.contains(QString::number(c.leia<"INDEXFIELD">())));
        if (!comP2 && !comE2) return;
        const QString un = c.leia<"TipoCombustivel">() == 99 ? QStringLiteral("M3") : QStringLiteral("L");
        const QByteArray codigo = Codec::paraWin1252(codigoCombustivel(c)),
                         descricao = Codec::paraWin1252(c.leia<"Descricao">().trimmed()),
                         unidade = Codec::paraWin1252(unidadeMarcada(un, CheckSumCombustivelValido(c)));
        if (comP2) {
            const Valor aliq = c.leia<"AliquotaICMS">();
            const char s = aliq > Valor() && !(c.leia<"AliquotaICMSST">() > Valor()) ? 'T' : 'F';
            linhaP2(r, linhaP2Bytes, r.erroP2Combustiveis, p2, codigo, descricao, unidade, 'T', s, aliq, c.leia<"PrecoUnitario">());
        }
        if (comE2) {
            Valor q;
            if (!r.estoque.estoqueCombustivel(c.leia<"INDEXFIELD">(), q) &&
                !ReturnEstoqueTotalCombustivel(c.leia<"INDEXFIELD">(), q))
                q = Valor();
            linhaE2(r, linhaE2Bytes, r.erroE2Combustiveis, e2, codigo, descricao, unidade, q);
        }
    }, r.falhaCombustiveis);
}

// One part of the product file's lines and verdicts.
struct TrechoCatalogo {
    LinhasCatalogo p2, e2;
    QString erroP2, erroE2;
    bool lido = true;
    QString falha;
};

// The product records from place de up to ate. Reads only the product file and what
// prepareCatalogo gathered, so parts may be walked side by side.
void leiaTrecho(const Catalogo& r, int64_t de, int64_t ate, TrechoCatalogo& t) {
    LinhaBytesPAF linhaP2Bytes("P2"), linhaE2Bytes("E2");
    // Room for a line per record, so the lines never move while they are made.
    const qsizetype registros = qsizetype(std::clamp<int64_t>(std::min<int64_t>(ate, r.registrosProdutos) - de, 0, 1 << 24));
    if (r.comP2) t.p2.reserve(registros);
    if (r.e2Produtos) t.e2.reserve(registros);
    int64_t lugar = 0;
    const auto p2 = [&](QByteArrayView l) { t.p2.acrescente(l, lugar); };
    const auto e2 = [&](QByteArrayView l) { t.e2.acrescente(l, lugar); };
    // A product's unit as its lines write it, by its unit code and check: a handful of forms.
    std::map<std::pair<int, bool>, QByteArray> unidades;
    const auto unidadeProduto = [&](int codigo, bool integro) -> const QByteArray& {
        auto u = unidades.find({codigo, integro});
        if (u == unidades.end())
            u = unidades.emplace(std::make_pair(codigo, integro),
                                 Codec::paraWin1252(unidadeMarcada(ReturnSiglaUnidade(codigo), integro))).first;
        return u->second;
    };
    size_t ultimoEstoque = 0;
    const FimVarredura fim = VarraTrecho<LayoutProduto>(r.arquivoProdutos, de, ate, [&](const RegProduto& p, int64_t posicao) {
        if (p.leia<"DELETED">()) return false;
        const int tipo = p.leia<"TIPO">();
        const bool comP2 = r.comP2 && tipo != TipoProduto::Combustivel;
        const bool comE2 = r.e2Produtos && tipo == TipoProduto::Produto &&
                           (!r.parcial || r.escolhidosProdutos.contains(QString::number(p.leia<"INDEXFIELD">())));
        if (!comP2 && !comE2) return false;
        lugar = posicao;
        const Numero codigo(p.leia<"CODIGOBARRA">().parteInteira());
        const QByteArrayView descricao = aparado(p.textoBruto<"DESCRICAO">());
        const QByteArray& unidade = unidadeProduto(p.leia<"UNIDADE">(), CheckSumProdutoValido(p));
        if (comP2) {
            char s = tipo == TipoProduto::Produto ? 'T' : tipo == TipoProduto::Servico ? 'S' : ' ';
            if (p.leia<"SUBST_TRIBUTARIA">()) s = 'F';
            const Valor aliq = p.leia<"ALIQUOTAICMS">();
            if (aliq == Valor::deInteiro(998)) s = 'N';
            if (aliq == Valor::deInteiro(999)) s = 'I';
            linhaP2(r, linhaP2Bytes, t.erroP2, p2, codigo.vista(), descricao, unidade,
                    p.leia<"TIPODEPRODUTO">() == 2 ? 'P' : 'T', s, aliq, p.leia<"VENDAFINAL">());
        }
        if (comE2) {
            Valor q;
            if (!r.estoque.estoqueProduto(p.leia<"INDEXFIELD">(), q, ultimoEstoque)) q = p.leia<"ESTOQUEATUAL">();
            linhaE2(r, linhaE2Bytes, t.erroE2, e2, codigo.vista(), descricao, unidade, q);
        }
        return false;
    });
    // Each part sorts its own lines on its own thread; joining them only merges.
    t.p2.ordene();
    t.e2.ordene();
    if (fim == FimVarredura::SemArquivo || fim == FimVarredura::ErroLeitura) {
        t.lido = false;
        const QString nome = QFileInfo(r.arquivoProdutos).fileName();
        t.falha = fim == FimVarredura::SemArquivo
                      ? QStringLiteral("Arquivo ") + nome + QStringLiteral(" NÃO encontrado!")
                      : QStringLiteral("Erro de leitura em disco no arquivo ") + nome + QStringLiteral("!");
    }
}

// The product walk, in two parts side by side for a large catalogue, then the verdicts. Touches
// only the product file and what prepareCatalogo gathered, so it may run on a thread of its own.
void leiaProdutos(Catalogo& r) {
    QString erroP2, erroE2;
    if (r.comP2 || r.e2Produtos) {
        // Below this a second thread costs more than half a walk.
        constexpr int64_t RegistrosPorParte = 20000;
        const int64_t meio = r.registrosProdutos >= 2 * RegistrosPorParte ? r.registrosProdutos / 2
                                                                          : std::numeric_limits<int64_t>::max();
        TrechoCatalogo primeiro, segundo;
        {
            std::future<void> outro;
            if (meio != std::numeric_limits<int64_t>::max())
                outro = std::async(std::launch::async,
                                   [&] { leiaTrecho(r, meio, std::numeric_limits<int64_t>::max(), segundo); });
            leiaTrecho(r, 0, meio, primeiro);
            if (outro.valid()) outro.get();
        }
        // The parts in the file's order: the first fault and failure of the whole walk.
        const bool lido = primeiro.lido && segundo.lido;
        const QString& falha = !primeiro.lido ? primeiro.falha : segundo.falha;
        erroP2 = !primeiro.erroP2.isEmpty() ? primeiro.erroP2 : segundo.erroP2;
        erroE2 = !primeiro.erroE2.isEmpty() ? primeiro.erroE2 : segundo.erroE2;
        r.p2 = std::move(primeiro.p2);
        r.p2.junte(std::move(segundo.p2));
        r.e2 = std::move(primeiro.e2);
        r.e2.junte(std::move(segundo.e2));
        if (!lido) {
            if (r.comP2) {
                r.okP2 = false;
                r.falhaP2 = falha;
            }
            if (r.e2Produtos) {
                r.okE2 = false;
                r.falhaE2 = falha;
            }
        }
    }
    // The fuels after the products, for the kinds the products left standing.
    if (!r.combustiveisLidos) {
        if (r.leituraP2Combustiveis && r.okP2) {
            r.okP2 = false;
            r.falhaP2 = r.falhaCombustiveis;
        }
        if (r.leituraE2Combustiveis && r.okE2) {
            r.okE2 = false;
            r.falhaE2 = r.falhaCombustiveis;
        }
    }
    if (r.okP2) {
        for (const QByteArray& l : std::as_const(r.linhasP2Combustiveis)) r.p2.acrescente(l);
        if (erroP2.isEmpty()) erroP2 = r.erroP2Combustiveis;
    }
    if (r.okE2) {
        for (const QByteArray& l : std::as_const(r.linhasE2Combustiveis)) r.e2.acrescente(l);
        if (erroE2.isEmpty()) erroE2 = r.erroE2Combustiveis;
    }
    r.linhasP2Combustiveis.clear();
    r.linhasE2Combustiveis.clear();
    if (r.comP2 && r.okP2 && !erroP2.isEmpty()) {
        r.okP2 = false;
        r.falhaP2 = erroP2;
    }
    if (!r.okP2) r.p2.limpe();
    if (r.comE2 && r.okE2) {
        if (!erroE2.isEmpty()) {
            r.okE2 = false;
            r.falhaE2 = erroE2;
        } else if (!r.e2.vazio()) {
            if (!r.e3Linha.falha().isEmpty()) {
                r.okE2 = false;
                r.falhaE2 = r.e3Linha.falha();
            } else {
                r.e3 = Codec::paraWin1252(r.e3Linha.texto()) + "\r\n";
            }
        }
    }
    if (!r.okE2) {
        r.e2.limpe();
        r.e3.clear();
    }
}

// Pieces handed on added at the end of destino.
std::function<bool(QByteArray&)> acrescimo(QByteArray& destino) {
    return [&destino](QByteArray& b) {
        destino.append(b);
        return true;
    };
}

void leiaCatalogo(bool comP2, bool comE2, const QStringList& produtos, const QStringList& combustiveis, Catalogo& r) {
    prepareCatalogo(comP2, comE2, produtos, combustiveis, r);
    leiaProdutos(r);
}

}  // namespace

bool ReturnRegistroP2(QStringList& linhas, QString& falha) {
    Catalogo c;
    leiaCatalogo(true, false, {}, {}, c);
    QByteArray bytes;
    c.entregueP2(acrescimo(bytes));
    linhas = BytesEmLinhas(bytes);
    if (!c.okP2) falha = c.falhaP2;
    return c.okP2;
}

bool ReturnRegistrosE2_E3(const QStringList& produtos, const QStringList& combustiveis, QStringList& linhas,
                          QString& falha) {
    Catalogo c;
    leiaCatalogo(false, true, produtos, combustiveis, c);
    QByteArray bytes;
    c.entregueE2(acrescimo(bytes));
    linhas = BytesEmLinhas(bytes);
    if (!c.okE2) falha = c.falhaE2;
    return c.okE2;
}

namespace {

// One fuelling of the C2 records.
struct Abastecimento {
    QString tanque, bomba;  // 3 digits, or "???"
    int32_t bico = 0;
    QString combustivel;
    int32_t dia = 0;
    QString hora;  // HHMMSS
    Valor inicial, final_;
    QString situacao, serie;
    int32_t diaDocumento = 0;
    QString horaDocumento;
    int32_t coo = 0, nota = 0;
    Valor volume;
    int64_t chave = 0;
};

QString tresDigitos(const QString& t) {
    const int n = t.trimmed().toInt();
    return n > 0 ? QString::number(n).rightJustified(3, u'0') : QStringLiteral("???");
}

QString horaMinutos(int32_t minutos) {
    const QString h = QString::number(minutos / 60).rightJustified(2, u'0') + QString::number(minutos % 60).rightJustified(2, u'0') +
                      QStringLiteral("00");
    return h.size() == 6 ? h : QStringLiteral("000000");
}

void bicoDe(const RegBico& b, Abastecimento& a) {
    a.bico = b.leia<"CodigoVenda">();
    a.tanque = tresDigitos(QString::number(b.leia<"TanqueLMC">()));
    a.bomba = tresDigitos(b.leia<"IDBomba">());
}

// The fuellings the automation still holds: all of them, whatever their day.
bool pendentes(QVector<Abastecimento>& lista, QString& falha) {
    const EstadoMain& m = frmMain();
    if (!m.Config.LeituraBombasAtiva) return true;
    const QString fonte = QStringLiteral("Não foi possível ler os abastecimentos pendentes (ABASTECIMENTOS, banco de "
                                         "dados da automação)");
    TBD& bd = BD();
    if (!m.BDAutConectado || !bd.FB_ConexaoValida(&bd.IB_ConnectionAUT)) {
        falha = fonte + QStringLiteral(": o banco de dados não está conectado.");
        return false;
    }
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryConexao(bd.FB_ConexaoAUTDaThread(), q, t);
    q->definaSQL(QStringLiteral("select INDEXFIELD, BICO, ORIGEM, DATA, HORA, ENCERRANTE, VOLUME from ABASTECIMENTOS "
                                "where DELETED <> 'T' order by INDEXFIELD"));
    if (!bd.FB_OpenQuery(*q)) {
        falha = fonte + QStringLiteral(": ") + q->erro().texto();
        return false;
    }
    const CacheBicos& cache = cacheBicos();
    for (; !q->eof(); q->proximo()) {
        const int32_t origem = q->campo(QStringLiteral("ORIGEM")).inteiro();
        if (origem == 8 || origem == 9) continue;  // discontinuity marks, not fuellings
        const int32_t numero = cache.BICOS_ReturnBicoByHexa(q->campo(QStringLiteral("BICO")).texto().trimmed());
        Abastecimento a;
        a.bico = numero;
        a.tanque = tresDigitos(cache.BICOS_ReturnTanqueLMC(numero));
        a.bomba = tresDigitos(cache.BICOS_ReturnIDBomba(numero));
        RegBico b;
        RegProduto p;
        a.combustivel = numero > 0 && ReturnBico_ByCodigoVenda(numero, b) && ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p)
                            ? p.leia<"DESCRICAO">().trimmed()
                            : QString(20, u'?');
        a.dia = q->campo(QStringLiteral("DATA")).inteiro();
        a.hora = horaMinutos(q->campo(QStringLiteral("HORA")).inteiro());
        a.final_ = q->campo(QStringLiteral("ENCERRANTE")).valor();
        const Valor inicial = a.final_ - q->campo(QStringLiteral("VOLUME")).valor();
        a.inicial = inicial > Valor() ? inicial : Valor();
        a.situacao = QStringLiteral("PENDENTE");
        a.chave = q->campo(QStringLiteral("INDEXFIELD")).inteiro64();
        lista << a;
    }
    return true;
}

bool afericoes(int32_t de, int32_t ate, QVector<Abastecimento>& lista, QString& falha) {
    return leiaArquivoOpcional<LayoutAfericao>(caminho(frmMain().PastaPDV, QStringLiteral("AFERICAO.DAT")),
                                                [&](const RegAfericao& r) {
        const int32_t dia = r.leia<"DATA_ABASTECIMENTO">();
        if (dia < de || dia > ate || dia <= 0 || !(r.leia<"ENCERRANTE">() > Valor())) return;
        RegBico b;
        if (!ReturnBico_ByIndex(r.leia<"BICO">(), b)) return;
        Abastecimento a;
        bicoDe(b, a);
        RegProduto p;
        a.combustivel = ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p) ? p.leia<"DESCRICAO">().trimmed() : QString(20, u'?');
        a.dia = dia;
        a.hora = horaMinutos(r.leia<"HORA_ABASTECIMENTO">());
        a.final_ = r.leia<"ENCERRANTE">();
        const Valor inicial = a.final_ - r.leia<"VOLUME">();
        a.inicial = inicial > Valor() ? inicial : Valor();
        a.situacao = QStringLiteral("AFERIÇÃO");
        a.chave = r.leia<"CHAVE_ABASTECIMENTO">().parteInteira();
        lista << a;
    }, falha);
}

bool itensCupons(int32_t de, int32_t ate, QVector<Abastecimento>& lista, QString& falha) {
    // The period's coupons through the date index, each with its own items: a day's fuellings
    // cost that day's coupons, never the whole item file. Handed on in key order, as the items
    // file holds them.
    std::map<int32_t, std::pair<RegCupom, QVector<RegCupomProduto>>> cupons;
    const auto doPeriodo = [&](const RegCupom& c) {
        if (c.leia<"CANCELADO">() || Cupom_IsTransposicaoEstoque(c)) return false;
        const int32_t dia = DataToDiaSerial(c.leia<"DATA">());
        return dia >= de && dia <= ate;
    };
    const FalhaFonte lida = PercorraDocumentosDoPeriodo(de, ate, doPeriodo,
                                                        [&](const RegCupom& c, const QVector<RegCupomProduto>& itens) {
        if (doPeriodo(c)) cupons.insert_or_assign(c.chave(), std::make_pair(c, itens));
        return true;
    });
    if (!fonteLida(lida, falha)) return false;
    if (cupons.empty()) return true;
    std::map<int32_t, RegBico> bicos;
    const auto item = [&](const RegCupom& cupom, const RegCupomProduto& i) {
        if (i.leia<"CANCELADO">() || i.leia<"TIPOITEM">() != 1) return;
        auto b = bicos.find(i.leia<"BICO_COD">());
        if (b == bicos.end()) {
            RegBico r;
            if (!ReturnBico_ByIndex(i.leia<"BICO_COD">(), r)) return;
            b = bicos.emplace(i.leia<"BICO_COD">(), r).first;
        }
        const bool nota = notaFiscal(cupom);
        if (!nota && i.leia<"AUTOMACAO_DATA">() <= 0 && i.leia<"AUTOMACAO_HORA">() <= 0 && !(i.leia<"AUTOMACAO_ENC">() > Valor()))
            return;  // typed by hand: no fuelling behind it
        Abastecimento a;
        bicoDe(b->second, a);
        a.combustivel = i.leia<"PRODUTO_DESC">().trimmed();
        if (!Cupom_VerifiqueIntegridade(cupom) || !CupomProduto_VerifiqueIntegridade(i))
            a.combustivel = a.combustivel.left(20).leftJustified(20, u'?');
        a.dia = i.leia<"AUTOMACAO_DATA">();
        a.hora = horaMinutos(i.leia<"AUTOMACAO_HORA">());
        a.final_ = i.leia<"AUTOMACAO_ENC">();
        const Valor inicial = a.final_ - i.leia<"QUANTIDADE">();
        a.inicial = inicial > Valor() ? inicial : Valor();
        a.volume = i.leia<"QUANTIDADE">();
        a.chave = i.leia<"CHAVE_ABAST">().parteInteira();
        if (nota) {
            a.situacao = QStringLiteral("EMITIDA NF");
            a.nota = cupom.leia<"NUMERO_COO">();
            const int64_t documento = cupom.leia<"NUMERO_SERIED">().parteInteira();
            if (documento > 0) a.nota = QString::number(documento).right(6).toInt();
        } else {
            a.situacao = QStringLiteral("EMITIDO CF");
            a.serie = cupom.leia<"NUMERO_SERIE_ECF">().trimmed();
            if (a.serie.isEmpty()) a.serie = frmMain().NumeroSerieECF;
            a.diaDocumento = DataToDiaSerial(cupom.leia<"DATA">());
            a.horaDocumento = (ReturnSoDigitos(cupom.leia<"HORA">()).left(4) + QStringLiteral("00"));
            if (a.horaDocumento.size() != 6) a.horaDocumento = QStringLiteral("000000");
            a.coo = cupom.leia<"NUMERO_COO">();
        }
        lista << a;
    };
    for (const auto& [chave, cupom] : cupons)
        for (const RegCupomProduto& i : cupom.second) item(cupom.first, i);
    return true;
}

int64_t milesimos(Valor v) { return v.bruto() / (Valor::Escala / 1000); }

}  // namespace

bool ReturnRegistroC2(int32_t de, int32_t ate, QStringList& linhas, QString& falha) {
    linhas.clear();
    QVector<Abastecimento> lista;
    if (!pendentes(lista, falha) || !afericoes(de, ate, lista, falha) || !itensCupons(de, ate, lista, falha)) return false;
    // By pump, nozzle and initial totalizer; equal keys keep their order.
    std::stable_sort(lista.begin(), lista.end(), [](const Abastecimento& a, const Abastecimento& b) {
        return std::make_tuple(a.bomba, a.bico, a.inicial) < std::make_tuple(b.bomba, b.bico, b.inicial);
    });
    const QString cnpj = cnpjEstacao();
    for (const Abastecimento& a : lista) {
        LinhaPAF c2(QStringLiteral("C2"));
        c2.c(cnpj).a(a.chave > 0 ? QString::number(a.chave) : QString(), 15)
            .a(QString::number(a.tanque.toInt()), 3)
            .a(a.bomba.toInt() > 0 ? QString::number(a.bomba.toInt()) : a.bomba, 3)
            .a(QString::number(a.bico), 3).a(a.combustivel, 20).d(a.dia).a(a.hora, 6)
            .a(QStringLiteral("00"), 2).n(milesimos(a.inicial), 13).a(QStringLiteral("00"), 2).n(milesimos(a.final_), 13)
            .a(a.situacao, 10).a(a.serie, 20);
        if (a.diaDocumento > 0) c2.d(a.diaDocumento);
        else c2.a(QString(), 8);
        c2.a(a.horaDocumento, 6);
        if (a.coo > 0) c2.n(a.coo, 6);
        else c2.a(QString(), 6);
        if (a.nota > 0) c2.n(a.nota, 6);
        else c2.a(QString(), 6);
        c2.n(milesimos(a.volume), 10);
        if (!registre(c2, linhas, falha)) return false;
    }
    return true;
}

namespace {

// Date and time fields of a timestamp of the program (whole seconds).
void momentoConta(LinhaPAF& l, Valor momento) {
    QString data, hora;
    SegundosToDataHoraTextos(momento, data, hora);
    if (data.isEmpty()) l.a(QStringLiteral("00000000"), 8);
    else l.dt(data);
    l.a(ReturnSoDigitos(hora).rightJustified(6, u'0').left(6), 6);
}

}  // namespace

bool ReturnRegistrosS2_S3(QStringList& linhas, QString& falha) {
    linhas.clear();
    const auto semLeitura = [&](const QString& motivo) {
        falha = QStringLiteral("Não foi possível ler as ") + FonteContasAbertas + QStringLiteral(": ") + motivo;
        return false;
    };
    if (!frmMain().BDServerConectado) return semLeitura(QStringLiteral("o banco de dados do servidor não está conectado."));
    ConsultaPtr contas, conferencia, itens;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(contas, t);
    if (!contas) return semLeitura(QStringLiteral("o banco de dados do servidor não está conectado."));
    t->SomenteLeitura = true;
    BD().FB_CriarQueryServerNaTransacao(conferencia, *t);
    BD().FB_CriarQueryServerNaTransacao(itens, *t);
    contas->definaSQL(QStringLiteral("select INDEXFIELD, DATAHORA_ABERTURA, IDENTIFICACAO, VALOR_TOTAL, FOOD_MESACOMANDA_ID "
                                     "from DOCAUX_MAIN where MODULO_ORIGEM = 0 and DATAHORA_FECHAMENTO = :DATAHORA_FECHAMENTO "
                                     "and TIPO = :TIPO and STATUS = :STATUS order by DATAHORA_ABERTURA, IDENTIFICACAO asc"));
    contas->parametro(QStringLiteral("DATAHORA_FECHAMENTO"), 0);
    contas->parametro(QStringLiteral("TIPO"), QStringLiteral("0"));
    contas->parametro(QStringLiteral("STATUS"), 0);
    if (!BD().FB_OpenQuery(*contas)) return semLeitura(contas->erro().texto());
    conferencia->definaSQL(QStringLiteral("select NUMERO_SERIE_ECF, CER, COO from DOCAUX_FOOD_RELCONF where "
                                          "DOCAUX_MAIN_ID = :DOCAUX_MAIN_ID"));
    itens->definaSQL(QStringLiteral("select TIPO_ITEM, CODIGO_ITEM, DESCRICAO_ITEM, PRECO_UNITARIO, QUANTIDADE, VALOR_ITEM, "
                                    "CODIGO_BARRAS from DOCAUX_ITENS where INDEXFIELD = :INDEXFIELD order by NUMERO_ITEM asc"));
    const QString cnpj = cnpjEstacao();
    QStringList s2, s3;
    for (; !contas->eof(); contas->proximo()) {
        const int64_t chave = contas->campo(QStringLiteral("INDEXFIELD")).inteiro64();
        const Valor abertura = contas->campo(QStringLiteral("DATAHORA_ABERTURA")).valor();
        const QString identificacao = contas->campo(QStringLiteral("IDENTIFICACAO")).texto().trimmed();
        QString serie, cer;
        if (contas->campo(QStringLiteral("FOOD_MESACOMANDA_ID")).inteiro() > 0) {
            conferencia->feche();
            conferencia->parametro(QStringLiteral("DOCAUX_MAIN_ID"), chave);
            if (!BD().FB_OpenQuery(*conferencia)) return semLeitura(conferencia->erro().texto());
            if (!conferencia->eof()) {
                serie = conferencia->campo(QStringLiteral("NUMERO_SERIE_ECF")).texto().trimmed();
                const int32_t n = conferencia->campo(QStringLiteral("CER")).inteiro();
                if (n > 0) cer = QString::number(n);
            }
        }
        LinhaPAF conta(QStringLiteral("S2"));
        conta.c(cnpj);
        momentoConta(conta, abertura);
        conta.a(identificacao, 13).v(2, 13, contas->campo(QStringLiteral("VALOR_TOTAL")).valor()).a(cer, 9).a(serie, 20);
        if (!registre(conta, s2, falha)) return false;
        itens->feche();
        itens->parametro(QStringLiteral("INDEXFIELD"), chave);
        if (!BD().FB_OpenQuery(*itens)) return semLeitura(itens->erro().texto());
        for (; !itens->eof(); itens->proximo()) {
            const int32_t codigo = itens->campo(QStringLiteral("CODIGO_ITEM")).inteiro();
            RegProduto p;
            QString unidade, descricao;
            if (ReturnProdutoMain_ByCodigoPemu(codigo, itens->campo(QStringLiteral("TIPO_ITEM")).inteiro(), p)) {
                unidade = ReturnSiglaUnidade(p.leia<"UNIDADE">()).trimmed().toUpper();
                descricao = itens->campo(QStringLiteral("DESCRICAO_ITEM")).texto().trimmed();
            } else {
                descricao = QStringLiteral("PRODUTO CÓD PEMU ") + QString::number(codigo) + QStringLiteral(" NÃO LOCALIZADO");
            }
            LinhaPAF item(QStringLiteral("S3"));
            item.c(cnpj);
            momentoConta(item, abertura);
            item.a(identificacao, 13).n(itens->campo(QStringLiteral("CODIGO_BARRAS")).inteiro64(), 14).a(descricao, 100)
                .v(3, 7, itens->campo(QStringLiteral("QUANTIDADE")).valor()).a(unidade, 3)
                .v(2, 8, itens->campo(QStringLiteral("PRECO_UNITARIO")).valor()).a(QStringLiteral("3"), 1)
                .a(QStringLiteral("2"), 1);
            if (!registre(item, s3, falha)) return false;
        }
    }
    linhas = s2 + s3;
    return true;
}

namespace {

// The step log: each step's start and end, with the moment.
class LogPassos {
public:
    void inicio(const QString& passo) { linhas_ << momento() + QStringLiteral("> Início da chamada : ") + passo; }
    void fim(const QString& passo) { linhas_ << momento() + QStringLiteral("= FIM da chamada : ") + passo; }
    ~LogPassos() {
        QDir().mkpath(frmMain().PastaTemp);
        SaveFileFromStringList(caminho(frmMain().PastaTemp, ArquivoLogPassos), linhas_);
    }

private:
    static QString momento() { return ReturnDataAtual() + u' ' + ReturnHoraAtual() + u' '; }
    QStringList linhas_;
};

// Each step adds its lines to the file's bytes; the file is not made when one fails.
using Passo = std::function<bool(QByteArray&, QString&)>;

bool passo(LogPassos& log, const QString& texto, QByteArray& arquivo, QString& falha, const Passo& rode) {
    log.inicio(texto);
    if (!rode(arquivo, falha)) return false;
    log.fim(texto);
    return true;
}

// A step of a few lines, made as texts.
Passo deLinhas(const std::function<bool(QStringList&, QString&)>& rode) {
    return [rode](QByteArray& arquivo, QString& falha) {
        QStringList l;
        if (!rode(l, falha)) return false;
        arquivo += LinhasEmBytes(l);
        return true;
    };
}

// The file's bytes in arquivo; with escrita, handed to it instead as they are made (arquivo then
// holds only their first lines): a catalogue's file is then never assembled.
bool bytes(const OpcoesRegistrosPAF& o, QByteArray& arquivo, QString& falha, LogPassos& log,
           EscritaAssinadaEAD* escrita = nullptr) {
    arquivo.clear();
    if (!passo(log, QStringLiteral("ReturnRegistroU1(Aux)"), arquivo, falha, deLinhas(ReturnRegistroU1)) ||
        !passo(log, QStringLiteral("ReturnRegistroA2(De, Ate, Aux);"), arquivo, falha,
               deLinhas([&](QStringList& l, QString& f) { return ReturnRegistroA2(o.de, o.ate, l, f); })))
        return false;
    // The P2 step reads the catalogue for both; the E2 step gives what it found. The product walk,
    // its order and its place in the file (written and hashed, when the file is written as it is
    // made) run on a thread of their own while this one makes the day's records after it, which
    // touch neither.
    const QString textoP2 = QStringLiteral("ReturnRegistroP2_ArquivoEletronico_Mercadorias(Aux);");
    log.inicio(textoP2);
    Catalogo catalogo;
    prepareCatalogo(true, true, o.produtos, o.combustiveis, catalogo);
    QByteArray depois;
    QString falhaDepois;
    bool okDepois = false;
    {
        std::future<void> feito = std::async(std::launch::async, [&] {
            leiaProdutos(catalogo);
            if (!catalogo.okP2 || !catalogo.okE2) return;
            if (escrita) {
                // Each piece hashed and written on the write's thread while the next is placed.
                const auto escreva = [escrita](QByteArray& b) { return escrita->acrescenteAdiante(b); };
                if (escrita->acrescente(arquivo) && catalogo.entregueP2(escreva)) catalogo.entregueE2(escreva);
            } else {
                // Room for the whole catalogue and the day's records after it, so the file grows once.
                arquivo.reserve(arquivo.size() + catalogo.p2.tamanho() + catalogo.e2.tamanho() + catalogo.e3.size() +
                                (1 << 20));
                catalogo.entregueP2(acrescimo(arquivo));
                catalogo.entregueE2(acrescimo(arquivo));
            }
            catalogo.p2.limpe();
            catalogo.e2.limpe();
        });
        okDepois =
            passo(log,
                  QStringLiteral("frmManutencaoBomba_Main.PAF_ReturnRegistroB2_ArquivoMagnetivo_ManutencaoBomba(De, Ate, Aux);"),
                  depois, falhaDepois,
                  deLinhas([&](QStringList& l, QString& f) { return RegistrosB2ManutencaoBomba(o.de, o.ate, l, f); })) &&
            passo(log, QStringLiteral("ReturnRegistroC2_ArquivoEletronico_ControleEncerrantes(De, Ate, Aux);"), depois,
                  falhaDepois, deLinhas([&](QStringList& l, QString& f) { return ReturnRegistroC2(o.de, o.ate, l, f); })) &&
            (!frmMain().ModoFood ||
             passo(log, QStringLiteral("FoodCFG.PAF_RegistrosDoPAF_ReturnRegistrosS2_S3(Aux);"), depois, falhaDepois,
                   deLinhas(ReturnRegistrosS2_S3))) &&
            passo(log,
                  QStringLiteral("frmFiscal_MovimentoPorECF.ReturnRegistroR01_R02_R03_R04_R05_R06_R07(De, Ate, CupomINI, "
                                 "CupomFIM, IDCopia_NumeroECF, GeracaoAutomatica, Aux);"),
                  depois, falhaDepois, deLinhas([&](QStringList& l, QString& f) {
                      return ReturnRegistroR01_R02_R03_R04_R05_R06_R07(o.de, o.ate, o.cupomIni, o.cupomFim, o.ecf,
                                                                       o.automatico, l, &f);
                  }));
        feito.get();
    }
    // The steps' verdicts in the file's order: the catalogue's before the later records'.
    if (!catalogo.okP2) {
        falha = catalogo.falhaP2;
        return false;
    }
    log.fim(textoP2);
    const QString textoE2 = QStringLiteral("ReturnRegistrosE2_E3_ArquivoEletronico_Estoque(Produtos, Combustiveis, Aux);");
    log.inicio(textoE2);
    if (!catalogo.okE2) {
        falha = catalogo.falhaE2;
        return false;
    }
    log.fim(textoE2);
    if (!okDepois) {
        falha = falhaDepois;
        return false;
    }
    if (escrita) escrita->acrescente(depois);
    else arquivo += depois;
    return true;
}

}  // namespace

bool LinhasRegistrosDoPAF(const OpcoesRegistrosPAF& o, QStringList& arquivo, QString& falha) {
    LogPassos log;
    QByteArray b;
    const bool ok = bytes(o, b, falha, log);
    arquivo = ok ? BytesEmLinhas(b) : QStringList();
    return ok;
}

bool GereArquivoRegistrosDoPAF(const OpcoesRegistrosPAF& o, QString& erro, QString* caminhoArquivo) {
    LogPassos log;
    const QString nome = o.nomeArquivo.isEmpty() ? QStringLiteral("RegistrosDoPAFECF.txt") : o.nomeArquivo;
    const QString arquivo = caminho(frmMain().PastaTemp, nome);
    QString falha;
    bool chamado = false, feito = false;
    const QString salvar = QStringLiteral("If SaveFileFromStringList(frmMain.TempDir + NomeArquivo, Arquivao) Then Begin");
    QDir().mkpath(frmMain().PastaTemp);
    // The file's bytes signed as they are written, in the one synced replacement of the file: a
    // catalogue's file is never assembled nor read back.
    const FalhaArquivoAssinado gravado = GraveEmPartesAssinadoEAD(arquivo, [&](EscritaAssinadaEAD& escrita) {
        QByteArray l;
        chamado = true;
        feito = bytes(o, l, falha, log, &escrita);
        if (feito) log.inicio(salvar);
        return feito;
    });
    // Bytes that could not be made; a temporary file that could not be made is the disk's failure.
    if (chamado && !feito) {
        // A stale file of an earlier run must not pass for this one.
        QFile::remove(arquivo);
        erro = QStringLiteral("O arquivo \"") + nome + QStringLiteral("\" NÃO foi gerado: ") + falha;
        return false;
    }
    switch (gravado) {
    case FalhaArquivoAssinado::Nenhuma: break;
    case FalhaArquivoAssinado::Gravacao:
        erro = QStringLiteral("Erro em disco ao gravar arquivo \"(") + nome +
               QStringLiteral(")\". Verifique o espaço disponível e/ou pemissões de acesso e tente novamente!");
        return false;
    case FalhaArquivoAssinado::Assinatura:
        erro = QStringLiteral("Erro em disco ao assinar digitalmente o arquivo \"(") + nome +
               QStringLiteral(")\". Verifique o espaço disponível e tente novamente!");
        return false;
    }
    log.fim(salvar);
    if (caminhoArquivo) *caminhoArquivo = arquivo;
    return true;
}
