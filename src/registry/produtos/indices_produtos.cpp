#include "registry/produtos/indices_produtos.h"

#include "common/arquivo_substituto.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/ordem_lista.h"
#include "common/ordenacao.h"
#include "data/records/busca.h"
#include "data/records/chave_texto.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/produtos/produtos.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

QString descricao() { return ArquivoDados(ArquivoIndiceDescricao); }
QString codBarra() { return ArquivoDados(ArquivoIndiceCodBarra); }
QString codigoPemu() { return ArquivoDados(ArquivoIndiceCodigoPemu); }
// Present while a writer changes index entries: a till stopped in between left the indexes out
// of step with PRODUTOS.DAT, and the next start rebuilds them.
QString marcaPendente() { return ArquivoDados(QStringLiteral("PRODUTOS.IDX.PENDENTE")); }

template <class T>
int compare(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

RegIndiceDescricaoProduto entradaDescricao(const RegProduto& p) {
    RegIndiceDescricaoProduto e;
    e.grave<"DESCRICAO">(p.leia<"DESCRICAO">());
    e.grave<"INDEXFIELD">(p.chave());
    e.grave<"CODIGOPEMU">(p.leia<"CODIGOPEMU">());
    e.grave<"CODIGOBARRA">(p.leia<"CODIGOBARRA">());
    e.grave<"TIPO">(p.leia<"TIPO">());
    return e;
}

RegIndiceCodBarraProduto entradaCodBarra(const RegProduto& p) {
    RegIndiceCodBarraProduto e;
    e.grave<"CODIGOBARRA">(p.leia<"CODIGOBARRA">());
    e.grave<"INDEXFIELD">(p.chave());
    return e;
}

RegIndiceCodigoPemuProduto entradaCodigoPemu(const RegProduto& p) {
    RegIndiceCodigoPemuProduto e;
    e.grave<"CODIGOPEMU">(p.leia<"CODIGOPEMU">());
    e.grave<"TIPO">(p.leia<"TIPO">());
    e.grave<"INDEXFIELD">(p.chave());
    return e;
}

// The orders of the two numeric indexes, as comparisons of a stored entry with a sought one.
int ordemCodBarra(const char* r, Valor codigo, int32_t index) {
    const RegIndiceCodBarraProduto e = RegIndiceCodBarraProduto::deBytes(QByteArrayView(r, 16));
    if (const int c = compare(e.leia<"CODIGOBARRA">(), codigo)) return c;
    return index < 0 ? 0 : compare(e.leia<"INDEXFIELD">(), index);
}

int ordemCodigoPemu(const char* r, int32_t codigo, int tipo, int32_t index) {
    const RegIndiceCodigoPemuProduto e = RegIndiceCodigoPemuProduto::deBytes(QByteArrayView(r, 16));
    if (const int c = compare(std::pair(e.leia<"CODIGOPEMU">(), int(e.leia<"TIPO">())), std::pair(codigo, tipo)))
        return c;
    return index < 0 ? 0 : compare(e.leia<"INDEXFIELD">(), index);
}

int comparaDescricoes(const QString& a, const QString& b) { return ComparaTextos(a, b); }

// Written beside and moved over, the file and its folder synced, a dead writer's copy removed.
bool graveInteiro(const QString& arquivo, const QByteArray& bytes) { return SubstituaArquivo(arquivo, bytes); }

struct Entradas {
    std::vector<RegIndiceDescricaoProduto> descricao;
    std::vector<RegIndiceCodBarraProduto> codBarra;
    std::vector<RegIndiceCodigoPemuProduto> codigoPemu;
};

// The entries of every live product, in file order; false when the products cannot be read.
bool leiaEntradas(Entradas& e, const ProgressoIndices& progresso) {
    const qint64 total = QFileInfo(ArquivoDados(ArquivoProdutos)).size() / RegProduto::Tamanho;
    int ultimo = -1;
    if (total > 0) {
        e.descricao.reserve(size_t(total));
        e.codBarra.reserve(size_t(total));
        e.codigoPemu.reserve(size_t(total));
    }
    const FimVarredura fim = VarraArquivo<LayoutProduto>(ArquivoDados(ArquivoProdutos), [&](const RegProduto& p, int64_t i) {
        if (!p.leia<"DELETED">()) {
            e.descricao.push_back(entradaDescricao(p));
            e.codBarra.push_back(entradaCodBarra(p));
            e.codigoPemu.push_back(entradaCodigoPemu(p));
        }
        if (progresso && total > 0 && int(i * 100 / total) != ultimo) progresso(ultimo = int(i * 100 / total));
        return false;
    });
    return fim == FimVarredura::FimDoArquivo || fim == FimVarredura::SemArquivo;
}

template <class R>
QByteArray bytesDe(const std::vector<R>& entradas) {
    QByteArray b;
    b.reserve(qsizetype(entradas.size()) * R::Tamanho);
    for (const R& e : entradas) b.append(e.dados(), R::Tamanho);
    return b;
}

// An entry's place in the description order, worked out once: comparing texts in list order is
// too slow to repeat.
struct ChaveDescricao {
    uint16_t primeiro;
    std::u32string ordem;
    QString texto;
    int32_t index;
    bool operator<(const ChaveDescricao& o) const {
        return std::tie(primeiro, ordem, texto, index) < std::tie(o.primeiro, o.ordem, o.texto, o.index);
    }
};

ChaveDescricao chaveDescricao(const RegIndiceDescricaoProduto& e) {
    const QString t = e.leia<"DESCRICAO">();
    return {ReturnOrdemCaractere(t.isEmpty() ? QChar(0) : t.front()), chaveOrdemLista(t), t, e.leia<"INDEXFIELD">()};
}

size_t loteChaves = 16384;
size_t maiorLoteChaves = 0;

// A key costs some ten times its entry: the entries are sorted a lot at a time, each lot's keys
// dropped once it is in order, and the sorted lots merged with the keys of their first entries
// alone, so that a catalogue's index costs its own size and one lot's keys.
bool graveDescricao(std::vector<RegIndiceDescricaoProduto>& entradas) {
    const size_t n = entradas.size(), lote = std::max<size_t>(loteChaves, 1);
    maiorLoteChaves = 0;
    {
        std::vector<std::pair<ChaveDescricao, size_t>> chaves;
        std::vector<RegIndiceDescricaoProduto> ordenadas;
        for (size_t inicio = 0; inicio < n; inicio += lote) {
            const size_t fim = std::min(n, inicio + lote);
            chaves.clear();
            for (size_t i = inicio; i < fim; ++i) chaves.emplace_back(chaveDescricao(entradas[i]), i);
            maiorLoteChaves = std::max(maiorLoteChaves, chaves.size());
            std::sort(chaves.begin(), chaves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            ordenadas.clear();
            for (const auto& c : chaves) ordenadas.push_back(entradas[c.second]);
            std::copy(ordenadas.begin(), ordenadas.end(), entradas.begin() + qsizetype(inicio));
        }
    }
    struct Cabeca {
        ChaveDescricao chave;
        size_t posicao, fim;
    };
    const auto depois = [](const Cabeca& a, const Cabeca& b) { return b.chave < a.chave; };
    std::vector<Cabeca> cabecas;
    for (size_t inicio = 0; inicio < n; inicio += lote)
        cabecas.push_back({chaveDescricao(entradas[inicio]), inicio, std::min(n, inicio + lote)});
    std::make_heap(cabecas.begin(), cabecas.end(), depois);
    return SubstituaArquivo(descricao(), [&](QFile& f) {
        constexpr qsizetype Bloco = 4096 * RegIndiceDescricaoProduto::Tamanho;
        QByteArray bloco;
        bloco.reserve(Bloco);
        while (!cabecas.empty()) {
            std::pop_heap(cabecas.begin(), cabecas.end(), depois);
            Cabeca& c = cabecas.back();
            bloco.append(entradas[c.posicao].dados(), RegIndiceDescricaoProduto::Tamanho);
            if (++c.posicao < c.fim) {
                c.chave = chaveDescricao(entradas[c.posicao]);
                std::push_heap(cabecas.begin(), cabecas.end(), depois);
            } else {
                cabecas.pop_back();
            }
            if (bloco.size() >= Bloco || cabecas.empty()) {
                if (f.write(bloco) != bloco.size()) return false;
                bloco.clear();
            }
        }
        return true;
    });
}

bool graveCodBarra(std::vector<RegIndiceCodBarraProduto>& entradas) {
    std::sort(entradas.begin(), entradas.end(), [](const auto& a, const auto& b) {
        return std::pair(a.template leia<"CODIGOBARRA">(), a.template leia<"INDEXFIELD">()) <
               std::pair(b.template leia<"CODIGOBARRA">(), b.template leia<"INDEXFIELD">());
    });
    return graveInteiro(codBarra(), bytesDe(entradas));
}

bool graveCodigoPemu(std::vector<RegIndiceCodigoPemuProduto>& entradas) {
    std::sort(entradas.begin(), entradas.end(), [](const auto& a, const auto& b) {
        return std::tuple(a.template leia<"CODIGOPEMU">(), a.template leia<"TIPO">(), a.template leia<"INDEXFIELD">()) <
               std::tuple(b.template leia<"CODIGOPEMU">(), b.template leia<"TIPO">(), b.template leia<"INDEXFIELD">());
    });
    return graveInteiro(codigoPemu(), bytesDe(entradas));
}

// The place of the entry of the product index in the run that ordem finds; -1 when absent.
int32_t lugarDaEntrada(const QString& arquivo, int tamanho, const OrdemRegistro& ordem,
                       const std::function<int32_t(ArquivoRegistros&, char*)>& primeiro,
                       int32_t index, int deslocamentoIndex) {
    std::unique_ptr<ArquivoRegistros> a = abraArquivoRegistros(arquivo, tamanho, ModoAbertura::Leitura);
    if (!a) return -1;
    std::vector<char> r(static_cast<size_t>(tamanho));
    int32_t p = primeiro(*a, r.data());
    if (p < 0) return -1;
    const int64_t n = a->quantidade();
    for (; p < n; ++p) {
        if (!a->posicione(p) || !a->leia(r.data()) || ordem(r.data()) != 0) return -1;
        if (bytesRegistro::leia<int32_t>(r.data() + deslocamentoIndex) == index) return p;
    }
    return -1;
}

bool removaEntrada(const QString& arquivo, int tamanho, int32_t lugar) {
    return lugar < 0 || ExcluaRegistroPorPosicao(lugar, arquivo, tamanho) == 1;
}

int32_t lugarDescricao(const RegProduto& p) {
    const QString texto = p.leia<"DESCRICAO">();
    const uint16_t primeiro = ReturnOrdemCaractere(texto.isEmpty() ? QChar(0) : texto.front());
    return lugarDaEntrada(
        descricao(), RegIndiceDescricaoProduto::Tamanho,
        [primeiro](const char* r) {
            const QString t = ChaveTextoRegistro(r, RegIndiceDescricaoProduto::Tamanho);
            return ReturnOrdemCaractere(t.isEmpty() ? QChar(0) : t.front()) == primeiro ? 0 : 1;
        },
        [&](ArquivoRegistros& a, char* r) { return BusqueRegistroPorLetra(a, texto, r); }, p.chave(), 48);
}

int32_t lugarCodBarra(const RegProduto& p) {
    const Valor codigo = p.leia<"CODIGOBARRA">();
    return lugarDaEntrada(
        codBarra(), RegIndiceCodBarraProduto::Tamanho,
        [codigo](const char* r) { return ordemCodBarra(r, codigo, -1); },
        [codigo](ArquivoRegistros& a, char* r) {
            return busquePrimeiro(a, [codigo](const char* e) { return ordemCodBarra(e, codigo, -1); }, r);
        },
        p.chave(), 8);
}

int32_t lugarCodigoPemu(const RegProduto& p) {
    const int32_t codigo = p.leia<"CODIGOPEMU">();
    const int tipo = p.leia<"TIPO">();
    return lugarDaEntrada(
        codigoPemu(), RegIndiceCodigoPemuProduto::Tamanho,
        [=](const char* r) { return ordemCodigoPemu(r, codigo, tipo, -1); },
        [=](ArquivoRegistros& a, char* r) {
            return busquePrimeiro(a, [=](const char* e) { return ordemCodigoPemu(e, codigo, tipo, -1); }, r);
        },
        p.chave(), 8);
}

// Puts one index back in step with PRODUTOS.DAT when an entry could not be changed; failing
// that, removes it so that the next start rebuilds it instead of answering from stale entries.
bool recupere(const QString& arquivo, bool (*recrie)()) {
    frmMain().SystemLog("Erro ao atualizar o índice " + QFileInfo(arquivo).fileName() + ".");
    if (recrie()) return true;
    acessoArquivosRegistro().remova(arquivo);
    return false;
}

}  // namespace

void DefinaLoteChavesIndiceDescricao(size_t entradas) { loteChaves = entradas; }
size_t MaiorLoteChavesIndiceDescricao() { return maiorLoteChaves; }

int32_t BusqueIndiceCodBarra(ArquivoRegistros& indice, Valor codigoBarra, RegIndiceCodBarraProduto& entrada) {
    return BusqueEmBlocos(indice, [codigoBarra](const char* r) { return ordemCodBarra(r, codigoBarra, -1); },
                          entrada.dados());
}

int32_t BusqueIndiceCodigoPemu(ArquivoRegistros& indice, int32_t codigoPemu, int tipo,
                               RegIndiceCodigoPemuProduto& entrada) {
    return BusqueEmBlocos(
        indice, [=](const char* r) { return ordemCodigoPemu(r, codigoPemu, tipo, -1); }, entrada.dados());
}

bool RecrieIndicesProdutosComProgresso(const ProgressoIndices& progresso) {
    Entradas e;
    if (!leiaEntradas(e, progresso)) return false;
    if (!graveDescricao(e.descricao) || !graveCodBarra(e.codBarra) || !graveCodigoPemu(e.codigoPemu)) return false;
    QFile::remove(marcaPendente());
    return true;
}

bool RecrieIndiceDescricaoProdutos() {
    Entradas e;
    return leiaEntradas(e, {}) && graveDescricao(e.descricao);
}

bool RecrieIndiceCodBarraProdutos() {
    Entradas e;
    return leiaEntradas(e, {}) && graveCodBarra(e.codBarra);
}

bool RecrieIndiceCodigoPemuProdutos() {
    Entradas e;
    return leiaEntradas(e, {}) && graveCodigoPemu(e.codigoPemu);
}

bool VerifiqueIndicesProdutos() {
    if (QFileInfo::exists(marcaPendente())) return RecrieIndicesProdutosComProgresso();
    const bool semDescricao = !QFileInfo::exists(descricao());
    const bool semCodBarra = !QFileInfo::exists(codBarra());
    const bool semCodigoPemu = !QFileInfo::exists(codigoPemu());
    if (!semDescricao && !semCodBarra && !semCodigoPemu) return true;
    Entradas e;
    if (!leiaEntradas(e, {})) return false;
    return (!semDescricao || graveDescricao(e.descricao)) && (!semCodBarra || graveCodBarra(e.codBarra)) &&
           (!semCodigoPemu || graveCodigoPemu(e.codigoPemu));
}

bool ReorganizeArquivosProdutos() {
    EstadoMain& estado = frmMain();
    estado.ProcessandoAbrir(QStringLiteral("Reorganizando arquivos de produtos, aguarde..."));
    const bool ok = RecrieIndicesProdutosComProgresso([&](int p) { estado.ProcessandoProgresso(p); });
    estado.ProcessandoFechar();
    if (ok)
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Arquivos de produtos reorganizados com sucesso!"));
    else
        TfrmMyTimerDialog::MostreMensagem(
            QStringLiteral("ERRO ao reorganizar os arquivos de produtos! Verifique o acesso à pasta de dados."));
    return ok;
}

bool AtualizeIndicesProduto(const RegProduto* antigo, const RegProduto* novo) {
    const bool antigoVivo = antigo && !antigo->leia<"DELETED">();
    const bool novoVivo = novo && !novo->leia<"DELETED">();
    QFile marca(marcaPendente());
    if (!marca.open(QIODevice::WriteOnly)) return false;
    marca.close();
    // Takes the old entry out and puts the new one in; an index whose entry stays the same is left
    // alone (a price change moves no entry). A step that fails rebuilds that index.
    const auto atualize = [&](const QString& arquivo, bool (*recrie)(), bool mesma,
                              const std::function<bool()>& retire, const std::function<bool()>& ponha) {
        if (mesma || ((!antigoVivo || retire()) && (!novoVivo || ponha()))) return true;
        return recupere(arquivo, recrie);
    };

    const bool d = atualize(
        descricao(), RecrieIndiceDescricaoProdutos,
        antigoVivo && novoVivo && entradaDescricao(*antigo) == entradaDescricao(*novo),
        [&] { return removaEntrada(descricao(), RegIndiceDescricaoProduto::Tamanho, lugarDescricao(*antigo)); },
        [&] {
            const RegIndiceDescricaoProduto e = entradaDescricao(*novo);
            return GraveRegistroOrdenadoTexto(descricao(), e.dados(), e.Tamanho, comparaDescricoes) == 0;
        });
    const bool c = atualize(
        codBarra(), RecrieIndiceCodBarraProdutos,
        antigoVivo && novoVivo && entradaCodBarra(*antigo) == entradaCodBarra(*novo),
        [&] { return removaEntrada(codBarra(), RegIndiceCodBarraProduto::Tamanho, lugarCodBarra(*antigo)); },
        [&] {
            const RegIndiceCodBarraProduto e = entradaCodBarra(*novo);
            const Valor codigo = novo->leia<"CODIGOBARRA">();
            const int32_t index = novo->chave();
            return insiraRegistroOrdenado(codBarra(), e.dados(), e.Tamanho, true, false, [=](ArquivoRegistros& a) {
                       return lugarApos(a, [=](const char* r) { return ordemCodBarra(r, codigo, index); });
                   }) == 0;
        });
    const bool p = atualize(
        codigoPemu(), RecrieIndiceCodigoPemuProdutos,
        antigoVivo && novoVivo && entradaCodigoPemu(*antigo) == entradaCodigoPemu(*novo),
        [&] { return removaEntrada(codigoPemu(), RegIndiceCodigoPemuProduto::Tamanho, lugarCodigoPemu(*antigo)); },
        [&] {
            const RegIndiceCodigoPemuProduto e = entradaCodigoPemu(*novo);
            const int32_t codigo = novo->leia<"CODIGOPEMU">();
            const int tipo = novo->leia<"TIPO">();
            const int32_t index = novo->chave();
            return insiraRegistroOrdenado(codigoPemu(), e.dados(), e.Tamanho, true, false, [=](ArquivoRegistros& a) {
                       return lugarApos(a, [=](const char* r) { return ordemCodigoPemu(r, codigo, tipo, index); });
                   }) == 0;
        });
    if (d && c && p) QFile::remove(marcaPendente());
    return d && c && p;
}
