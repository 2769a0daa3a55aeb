#include "fiscal/menufiscal/estoque_dia.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/estado_cupom.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_produtos.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <charconv>
#include <future>
#include <vector>

namespace {

bool marcaVerificada = false;

QString linhaEstoque(const QString& tipo, int32_t a, int32_t b, Valor estoque, int32_t dia) {
    QString l;
    for (const QString& c : {tipo, QString::number(a), QString::number(b), ValorToTexto3Dec(estoque), QString::number(dia)})
        l += DelimitadorCampos + c + DelimitadorCampos;
    return l;
}

const QStringList& chavesCabecalho() {
    static const QStringList c{"DATA_MOVIMENTO", "DATA_ESTOQUE", "HORA_ESTOQUE", "NUMERO_FABRICACAO",
                               "MF_ADICIONAL",   "TIPO_ECF",     "MARCA_ECF",    "MODELO_ECF"};
    return c;
}

}  // namespace

QString ArquivoEstoqueDoDia() { return caminho(frmMain().PastaDados, QStringLiteral("W61690321.DAT")); }
QString ArquivoMarcaEstoqueDoDia() { return caminho(frmMain().PastaDados, QStringLiteral("W61690321.DT")); }

void VerifiqueEstoqueDoDia() {
    if (marcaVerificada) return;
    if (QFile::exists(ArquivoMarcaEstoqueDoDia())) return;
    SaveFileFromStringList(ArquivoMarcaEstoqueDoDia(), {ReturnDataAtual(), ReturnHoraAtual()});
    marcaVerificada = true;
}

bool GraveEstoqueFinalDoDia(int32_t dia) {
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(QStringLiteral("Armazenando informações do estoque final do dia ") + DiaSerialToData(dia) +
                       QStringLiteral(", aguarde..."));
    bool ok = false;
    const int32_t anterior = LeiaLinhaArquivo(ArquivoEstoqueDoDia(), 1).trimmed().toInt(&ok);
    if (QFile::exists(ArquivoEstoqueDoDia()) && ok && dia < anterior) {
        m.ProcessandoFechar();
        return false;
    }
    const QString serie = m.NumeroSerieECF;
    QStringList linhas{QString::number(dia),
                       QStringLiteral("DATA_MOVIMENTO=") + QString::number(dia),
                       QStringLiteral("DATA_ESTOQUE=") + ReturnDataAtual(),
                       QStringLiteral("HORA_ESTOQUE=") + ReturnHoraAtual(),
                       QStringLiteral("NUMERO_FABRICACAO=") + serie,
                       QStringLiteral("MF_ADICIONAL=") + LeiaChaveSB(serie, QStringLiteral("SWB.MFADICIONAL=")),
                       QStringLiteral("TIPO_ECF=") + LeiaChaveSB(serie, QStringLiteral("SWB.TIPOECF=")),
                       QStringLiteral("MARCA_ECF=") + LeiaChaveSB(serie, QStringLiteral("SWB.MARCAECF=")),
                       QStringLiteral("MODELO_ECF=") + LeiaChaveSB(serie, QStringLiteral("SWB.MODELOECF="))};
    int itens = 0;
    VarraArquivo<LayoutProduto>(ArquivoDados(QString::fromLatin1(ArquivoProdutos)), [&](const RegProduto& p, int64_t) {
        if (p.leia<"DELETED">() || p.leia<"TIPO">() != 0) return false;
        linhas << linhaEstoque(QStringLiteral("P"), p.chave(), p.leia<"CODIGOPEMU">(), p.leia<"ESTOQUEATUAL">(),
                               p.leia<"DATAULTIMAMOVIMENTACAOESTOQUE">());
        ++itens;
        return false;
    });
    VarraArquivo<LayoutCombustivel>(ArquivoDados(QString::fromLatin1(ArquivoCombustiveis)),
                                    [&](const Registro<LayoutCombustivel>& c, int64_t) {
        if (c.leia<"DELETED">()) return false;
        Valor total;
        if (!ReturnEstoqueTotalCombustivel(c.chave(), total)) total = Valor();
        linhas << linhaEstoque(QStringLiteral("C"), c.chave(), c.chave(), total, dia);
        ++itens;
        return false;
    });
    m.ProcessandoFechar();
    if (itens == 0) return true;
    QFile::remove(ArquivoMarcaEstoqueDoDia());
    marcaVerificada = false;
    if (!SaveFileFromStringList(ArquivoEstoqueDoDia(), linhas)) {
        SystemLogAviso(QStringLiteral("Erro ao gravar informações de estoque no arquivo \"W61690321.DAT\" para geração do "
                                      "relatório \"ESTOQUES.TXT\"."));
        return false;
    }
    return true;
}

QString EstoqueDoDia::valor(const QString& chave) const {
    const QString prefixo = chave + '=';
    for (const QString& l : cabecalho)
        if (l.startsWith(prefixo, Qt::CaseInsensitive)) return l.mid(prefixo.size());
    return {};
}

namespace {

// The lines' quantities in index order, the first line of each index holding.
void ordeneQuantidades(std::vector<std::pair<int32_t, Valor>>& q) {
    const auto antes = [](const auto& a, const auto& b) { return a.first < b.first; };
    // The writer keeps the catalogue's order, most often already the indexes'.
    if (!std::is_sorted(q.begin(), q.end(), antes)) std::stable_sort(q.begin(), q.end(), antes);
    q.erase(std::unique(q.begin(), q.end(), [](const auto& a, const auto& b) { return a.first == b.first; }), q.end());
}

// The amount of a line as the three-decimal text it was kept in reads back.
Valor quantidadeLinha(const QString& campo) { return TextoToValor3Dec(ValorToTexto3Dec(TextoToValor(campo))); }

// The same for the text the writer makes ("-12,345": at most eleven integer digits, three decimals),
// read from its bytes: the money reader keeps two decimals, cut; anything else goes the long way.
Valor quantidadeLinha(QByteArrayView campo) {
    const bool negativo = campo.startsWith('-');
    const QByteArrayView n = negativo ? campo.sliced(1) : campo;
    const qsizetype virgula = n.size() - 4;
    const auto digitos = [](QByteArrayView d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (virgula < 1 || virgula > 11 || n[virgula] != ',' || !digitos(n.first(virgula)) || !digitos(n.sliced(virgula + 1)))
        return quantidadeLinha(Codec::deWin1252(campo));
    int64_t inteiro = 0;
    std::from_chars(n.data(), n.data() + virgula, inteiro);
    const int64_t bruto = inteiro * Valor::Escala + (n[virgula + 1] - '0') * (Valor::Escala / 10) +
                          (n[virgula + 2] - '0') * (Valor::Escala / 100);
    return Valor::deBruto(negativo ? -bruto : bruto);
}

// A byte no plain field holds: a blank (as its character reads) or a control.
bool foraDeCampoSimples(char b) {
    static const std::array<bool, 256> fora = [] {
        std::array<bool, 256> f{};
        for (int c = 0; c < 256; ++c) f[size_t(c)] = c < 0x20 || c == ' ' || Codec::deByte(static_cast<unsigned char>(c)).isSpace();
        return f;
    }();
    return fora[static_cast<unsigned char>(b)];
}

// A stock line as the writer above makes it ("þPþþ12þþ501þþ3,250þþ46000þ": no blank and no
// delimiter inside a field, an index of at most nine digits) read straight from its bytes, as the
// field splitter would; false for any other line, left to the splitter.
bool linhaSimples(QByteArrayView l, char& tipo, int32_t& indice, QByteArrayView& quantidade) {
    const char d = char(Codec::paraByte(DelimitadorCampos));
    if (l.size() < 4 || l[0] != d || (l[1] != 'P' && l[1] != 'C') || l[2] != d || l[3] != d) return false;
    tipo = l[1];
    // the fields 1 to 3 after their opening delimiter
    QByteArrayView campos[3];
    qsizetype i = 4;
    for (int c = 0; c < 3; ++c) {
        const qsizetype fim = l.indexOf(d, i);
        if (fim < 0 || fim + 1 >= l.size() || l[fim + 1] != d) return false;
        campos[c] = l.sliced(i, fim - i);
        for (char b : campos[c])
            if (foraDeCampoSimples(b)) return false;
        i = fim + 2;
    }
    const QByteArrayView n = campos[0];
    const qsizetype digitos = n.size() - (n.startsWith('-') ? 1 : 0);
    if (digitos < 1 || digitos > 9) return false;
    for (qsizetype k = n.size() - digitos; k < n.size(); ++k)
        if (n[k] < '0' || n[k] > '9') return false;
    std::from_chars(n.data(), n.data() + n.size(), indice);
    quantidade = campos[2];
    return true;
}

}  // namespace

bool EstoqueDoDia::Quantidades::procure(int32_t indice, Valor& q, size_t& ultima) const {
    const auto achou = [&](size_t i) {
        ultima = i;
        q = porIndice[i].second;
        return true;
    };
    for (size_t i = ultima; i < std::min(ultima + 2, porIndice.size()); ++i)
        if (porIndice[i].first == indice) return achou(i);
    const auto p = std::lower_bound(porIndice.begin(), porIndice.end(), indice,
                                    [](const auto& a, int32_t k) { return a.first < k; });
    if (p == porIndice.end() || p->first != indice) return false;
    return achou(size_t(p - porIndice.begin()));
}

bool EstoqueDoDia::estoqueProduto(int32_t indice, Valor& q) const { return produtos.procure(indice, q); }

bool EstoqueDoDia::estoqueProduto(int32_t indice, Valor& q, size_t& ultima) const {
    return produtos.procure(indice, q, ultima);
}

bool EstoqueDoDia::estoqueCombustivel(int32_t indice, Valor& q) const { return combustiveis.procure(indice, q); }

namespace {

// The lines of bytes from de up to ate (each line's start), in their order, into e; the header's
// lines among them too. Touches only e, so parts of one snapshot may be read side by side.
void leiaLinhasEstoque(QByteArrayView bytes, qsizetype de, qsizetype ate, EstoqueDoDia& e) {
    QStringList campos;
    for (qsizetype inicio = de; inicio < ate;) {
        qsizetype fim = bytes.indexOf('\n', inicio);
        if (fim < 0) fim = bytes.size();
        qsizetype corte = fim;
        if (corte > inicio && bytes[corte - 1] == '\r') --corte;
        const QByteArrayView linha = bytes.sliced(inicio, corte - inicio);
        inicio = fim + 1;
        char tipo = 0;
        int32_t indice = 0;
        QByteArrayView quantidade;
        if (linhaSimples(linha, tipo, indice, quantidade)) {
            (tipo == 'P' ? e.produtos : e.combustiveis).porIndice.emplace_back(indice, quantidadeLinha(quantidade));
            continue;
        }
        const QString l = Codec::deWin1252(linha);
        SepareCamposQuantidade(DelimitadorCampos, l, campos, 4);
        const QString& t = campos[0];
        if (t == QLatin1String("P") || t == QLatin1String("C")) {
            (t == QLatin1String("P") ? e.produtos : e.combustiveis).porIndice.emplace_back(campos[1].toInt(),
                                                                                         quantidadeLinha(campos[3]));
            continue;
        }
        for (const QString& c : chavesCabecalho())
            if (l.contains(c)) {
                e.cabecalho << l;
                break;
            }
    }
}

}  // namespace

bool LeiaEstoqueFinalDoDia(EstoqueDoDia& e) {
    e = EstoqueDoDia();
    QByteArray bytes;
    if (LeiaBytesArquivoTexto(ArquivoEstoqueDoDia(), bytes) != LeituraArquivo::Ok) return false;
    // The first line names the day; a file with no line after it is refused.
    const qsizetype fimDia = bytes.indexOf('\n');
    if (fimDia < 0 || fimDia + 1 >= bytes.size()) return false;
    QByteArrayView dia = QByteArrayView(bytes).first(fimDia);
    if (dia.endsWith('\r')) dia.chop(1);
    e.dia = Codec::deWin1252(dia).trimmed().toInt();
    const QByteArrayView texto = bytes;
    const qsizetype inicio = fimDia + 1;
    // A catalogue's snapshot: its lines read in place, in two parts side by side when large, the
    // field splitter only for what is not a plain stock line.
    constexpr qsizetype BytesPorParte = 1 << 20;
    qsizetype meio = texto.size();
    if (texto.size() - inicio >= 2 * BytesPorParte) {
        meio = texto.indexOf('\n', inicio + (texto.size() - inicio) / 2);
        meio = meio < 0 ? texto.size() : meio + 1;
    }
    e.produtos.porIndice.reserve(size_t((meio - inicio) / 24 + 16));
    EstoqueDoDia segunda;
    {
        std::future<void> outra;
        if (meio < texto.size()) {
            segunda.produtos.porIndice.reserve(size_t((texto.size() - meio) / 24 + 16));
            outra = std::async(std::launch::async, [&] { leiaLinhasEstoque(texto, meio, texto.size(), segunda); });
        }
        leiaLinhasEstoque(texto, inicio, meio, e);
        if (outra.valid()) outra.get();
    }
    const auto acrescente = [](auto& a, auto& b) { a.insert(a.end(), b.begin(), b.end()); };
    acrescente(e.produtos.porIndice, segunda.produtos.porIndice);
    acrescente(e.combustiveis.porIndice, segunda.combustiveis.porIndice);
    e.cabecalho += segunda.cabecalho;
    ordeneQuantidades(e.produtos.porIndice);
    ordeneQuantidades(e.combustiveis.porIndice);
    return true;
}
