#include "registry/produtos/produtos.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/caches_cadastros.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/indices_produtos.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace {

QString arquivo() { return ArquivoDados(ArquivoProdutos); }
// The lookups open the file by its name as given first: the barcode lookup of every item.
QString leitura() { return CaminhoDados(ArquivoProdutos); }

void logue(const QString& texto) { frmMain().SystemLog(texto); }

// A file cut inside its last record: the lookups name it a read error.
bool arquivoDanificado() { return QFileInfo(arquivo()).size() % RegProduto::Tamanho != 0; }

const QString ErroLeitura = QStringLiteral("Erro de leitura no arquivo de produtos.");

// A change made within the clock tick of a look could keep the file's times: a state whose last
// change is this recent is not trusted to tell the file apart from a later one.
constexpr int64_t MargemEstadoNs = 100'000'000;

int64_t agoraNs() {
    timespec agora{};
    ::clock_gettime(CLOCK_REALTIME, &agora);
    return int64_t(agora.tv_sec) * 1'000'000'000 + agora.tv_nsec;
}

// The file's state at its name, in the form of ArquivoRegistros::versao(); empty when it cannot
// be had.
QByteArray estadoAtual(const QString& nome) {
    struct stat st {};
    if (::stat(QFile::encodeName(nome).constData(), &st) != 0) return {};
    const int64_t campos[] = {int64_t(st.st_dev), int64_t(st.st_ino), int64_t(st.st_size),
                              int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec),
                              int64_t(st.st_ctim.tv_sec), int64_t(st.st_ctim.tv_nsec)};
    return QByteArray(reinterpret_cast<const char*>(campos), sizeof campos);
}

// A state whose last change was over the margin before the moment given.
bool assentado(const QByteArray& versao, int64_t momentoNs) {
    if (versao.size() != 7 * int(sizeof(int64_t))) return false;
    int64_t c[7];
    std::memcpy(c, versao.constData(), sizeof c);
    const int64_t ultima = std::max(c[3] * 1'000'000'000 + c[4], c[5] * 1'000'000'000 + c[6]);
    return momentoNs - ultima > MargemEstadoNs;
}

// The last answer of a lookup, kept with the state of the file it was read from (taken under the
// reading's lock): the same question asked again while the name leads to the file in that same
// state gets the same answer from a look at the file's state. Typing an item's code and
// confirming it read the same product twice.
template <class Chave, class Resposta>
class UltimaLeitura {
public:
    // leitura(resposta, versao) reads and gives the state of the file it read.
    template <class Leia>
    bool leia(const QString& arquivo, Chave chave, Resposta& resposta, Leia leitura) {
        {
            std::lock_guard<std::mutex> trava(mutex_);
            if (valida_ && chave_ == chave && arquivo_ == arquivo && estadoAtual(arquivo) == versao_) {
                resposta = resposta_;
                return true;
            }
        }
        const int64_t inicio = agoraNs();
        QByteArray versao;
        if (!leitura(resposta, versao)) return false;
        std::lock_guard<std::mutex> trava(mutex_);
        valida_ = assentado(versao, inicio);
        chave_ = chave;
        arquivo_ = arquivo;
        versao_ = versao;
        resposta_ = resposta;
        return true;
    }

private:
    std::mutex mutex_;
    bool valida_ = false;
    Chave chave_{};
    QString arquivo_;
    QByteArray versao_;
    Resposta resposta_{};
};

// The barcode index whole in memory, with the state of the file it was read from (under the
// reading's lock, the state settled before the reading began): while the name leads to the file in
// that same state, a lookup is a look at the file's state and a search in memory instead of a
// locked read of the file. Every item registered looks its barcode up.
class IndiceCodBarraNaMemoria {
public:
    // The first entry of the code, as BusqueIndiceCodBarra finds it: its product's key, 0 when the
    // code is not there; nothing when the copy is not the file as it is now.
    std::optional<int32_t> procure(const QString& arquivo, Valor codigo) {
        const QByteArray estado = estadoAtual(arquivo);
        std::lock_guard<std::mutex> trava(mutex_);
        if (estado.isEmpty() || estado != versao_ || arquivo != arquivo_) return std::nullopt;
        const auto e = std::lower_bound(entradas_.cbegin(), entradas_.cend(), codigo,
                                        [](const Entrada& a, Valor c) { return a.codigo < c; });
        return e != entradas_.cend() && e->codigo == codigo ? e->indice : 0;
    }
    // The whole file read through the open given, under its lock, when its state had settled
    // before the moment given and the entries are in order.
    void guarde(const QString& arquivo, ArquivoRegistros& indice, int64_t inicioNs) {
        const QByteArray versao = indice.versao();
        {
            std::lock_guard<std::mutex> trava(mutex_);
            if ((versao == versao_ || versao == recusada_) && arquivo == arquivo_) return;
        }
        if (!assentado(versao, inicioNs)) return;
        // A state that cannot be kept (too large, out of order, unreadable) is not read again.
        const auto recuse = [&] {
            std::lock_guard<std::mutex> trava(mutex_);
            arquivo_ = arquivo;
            versao_.clear();
            entradas_.clear();
            recusada_ = versao;
        };
        const int64_t n = indice.quantidade();
        if (n <= 0 || n > MaximoEntradas) return recuse();
        std::vector<char> bytes(size_t(n) * RegIndiceCodBarraProduto::Tamanho);
        if (!indice.posicione(0) || !indice.leia(bytes.data(), n)) return recuse();
        std::vector<Entrada> entradas(static_cast<size_t>(n));
        for (size_t i = 0; i < entradas.size(); ++i) {
            const RegIndiceCodBarraProduto r = RegIndiceCodBarraProduto::deBytes(
                QByteArrayView(bytes.data() + i * RegIndiceCodBarraProduto::Tamanho, RegIndiceCodBarraProduto::Tamanho));
            entradas[i] = {r.leia<"CODIGOBARRA">(), r.leia<"INDEXFIELD">()};
            if (i > 0 && entradas[i].codigo < entradas[i - 1].codigo) return recuse();
        }
        std::lock_guard<std::mutex> trava(mutex_);
        recusada_.clear();
        arquivo_ = arquivo;
        versao_ = versao;
        entradas_ = std::move(entradas);
    }

private:
    // Some 16 MB of entries at most.
    static constexpr int64_t MaximoEntradas = 1'000'000;
    struct Entrada {
        Valor codigo;
        int32_t indice = 0;
    };
    std::mutex mutex_;
    QString arquivo_;
    QByteArray versao_, recusada_;
    std::vector<Entrada> entradas_;
};

bool procure(const char* funcao, RegProduto& produto, const std::function<bool(const RegProduto&)>& casa) {
    switch (VarraArquivo<LayoutProduto>(leitura(), [&](const RegProduto& r, int64_t) {
        if (!casa(r)) return false;
        produto = r;
        return true;
    })) {
    case FimVarredura::Encontrado: return true;
    case FimVarredura::SemArquivo:
        logue(QStringLiteral("Funcao %1 retornou arquivo nao encontrado PRODUTOS.DAT.").arg(funcao));
        return false;
    case FimVarredura::ErroLeitura: logue(ErroLeitura); return false;
    case FimVarredura::FimDoArquivo: return false;
    }
    return false;
}

}  // namespace

int TamanhoRegistroProduto() { return RegProduto::Tamanho; }

bool SalveVersaoProdutos() { return GraveVersaoArquivo(ArquivoDados("PRODUTOS.BD"), RegProduto::Tamanho); }

int32_t LeiaVersaoProdutos() { return LeiaVersaoArquivo(ArquivoDados("PRODUTOS.BD")); }

int32_t CalculeCheckSumProduto(const RegProduto& p) {
    // The check text built as the bytes it is checked in: the numbers, the plain, three-decimal and
    // two-decimal amounts, T or F and the two texts as stored (every catalogue walk that checks its
    // products runs this per record).
    std::array<char, 512> t;
    char* fim = t.data();
    for (int32_t n : {p.leia<"INDEXFIELD">(), p.leia<"CODIGOPEMU">(), int32_t(p.leia<"TIPO">()),
                      int32_t(p.leia<"TIPODEPRODUTO">()), int32_t(p.leia<"UNIDADE">()),
                      p.leia<"CODIGOPEMUGRUPO">(), p.leia<"CST_CFOP_SAIDA">()})
        fim = std::to_chars(fim, fim + 12, n).ptr;
    for (Valor v : {p.leia<"CODIGOBARRA">(), p.leia<"CODIGONCM">(), p.leia<"CODIGOANP">()})
        fim += EscrevaValorTexto(fim, v, -1);
    for (Valor v : {p.leia<"VENDA">(), p.leia<"VENDAFINAL">(), p.leia<"PRECOCUSTO">(), p.leia<"ESTOQUEATUAL">()})
        fim += EscrevaValorTexto(fim, v, 3);
    fim += EscrevaValorTexto(fim, p.leia<"ALIQUOTAICMS">(), 2);
    *fim++ = p.leia<"SUBST_TRIBUTARIA">() ? 'T' : 'F';
    for (QByteArrayView texto : {p.textoBruto<"DESCRICAO">(), p.textoBruto<"FIGURACAO">()})
        fim = std::copy(texto.begin(), texto.end(), fim);
    return ReturnCodigoNumericoBytes(QByteArrayView(t.data(), fim - t.data()));
}

bool CheckSumProdutoValido(const RegProduto& produto) {
    return produto.leia<"CHECKSUM">() == CalculeCheckSumProduto(produto);
}

bool ReturnProdutoMain_ByIndex(int32_t index, RegProduto& produto) {
    static UltimaLeitura<int32_t, RegProduto> ultima;
    int32_t r = LeituraChave::Ausente;
    if (ultima.leia(leitura(), index, produto, [&](RegProduto& p, QByteArray& versao) {
            std::unique_ptr<ArquivoRegistros> a = AbraCadastro(leitura(), RegProduto::Tamanho);
            if (!a) {
                r = LeituraChave::SemArquivo;
                return false;
            }
            versao = a->versao();
            return (r = LeiaPorChave(*a, index, p.dados())) >= 0;
        }))
        return true;
    switch (r) {
    case LeituraChave::SemArquivo:
        logue(QStringLiteral("Funcao ReturnProdutoMain_ByIndex retornou arquivo nao encontrado PRODUTOS.DAT."));
        break;
    case LeituraChave::ErroPosicao: logue(QStringLiteral("Erro Seek no Arquivo PRODUTOS.DAT.")); break;
    case LeituraChave::ErroLeitura: logue(ErroLeitura); break;
    case LeituraChave::ChaveDiferente:
        logue(QStringLiteral("Código encontrado diferente do solicitado. Verificar integridade do arquivo."));
        break;
    default:
        if (arquivoDanificado()) logue(ErroLeitura);
        break;
    }
    return false;
}

Valor ReturnPrecoVendaProduto(int32_t index) {
    RegProduto p;
    return ReturnProdutoMain_ByIndex(index, p) ? p.leia<"VENDAFINAL">() : Valor();
}

int32_t ReturnIndexProduto_ByCodBarra(Valor codigoBarra) {
    static UltimaLeitura<Valor, int32_t> ultima;
    static IndiceCodBarraNaMemoria copia;
    const QString nome = CaminhoDados(ArquivoIndiceCodBarra);
    if (const std::optional<int32_t> naMemoria = copia.procure(nome, codigoBarra)) return *naMemoria;
    int32_t achado = 0;
    ultima.leia(nome, codigoBarra, achado, [&](int32_t& index, QByteArray& versao) {
        const int64_t inicio = agoraNs();
        std::unique_ptr<ArquivoRegistros> indice = AbraCadastro(nome, RegIndiceCodBarraProduto::Tamanho);
        if (!indice) return false;
        versao = indice->versao();
        RegIndiceCodBarraProduto entrada;
        const int32_t r = BusqueIndiceCodBarra(*indice, codigoBarra, entrada);
        copia.guarde(nome, *indice, inicio);
        if (r == -2) logue(QStringLiteral("Erro Seek no Arquivo PRODUTOS.COD."));
        if (r == -3) logue(QStringLiteral("Erro de Leitura no Arquivo PRODUTOS.COD."));
        if (r < 0) return false;
        index = entrada.leia<"INDEXFIELD">();
        return true;
    });
    return achado;
}

bool ReturnProdutoMain_ByCodBarraIndexado(Valor codigoBarra, RegProduto& produto) {
    const int32_t index = ReturnIndexProduto_ByCodBarra(codigoBarra);
    return index > 0 && ReturnProdutoMain_ByIndex(index, produto);
}

bool ReturnProdutoMain_ByCodBarra(Valor codigoBarra, RegProduto& produto) {
    return procure("ReturnProdutoMain_ByCodBarra", produto,
                   [&](const RegProduto& r) { return r.leia<"CODIGOBARRA">() == codigoBarra; });
}

bool ReturnProdutoMain_ByCodBarraETipo(Valor codigoBarra, int tipo, RegProduto& produto) {
    return procure("ReturnProdutoMain_ByCodBarraETipo", produto, [&](const RegProduto& r) {
        return r.leia<"CODIGOBARRA">() == codigoBarra && r.leia<"TIPO">() == tipo;
    });
}

bool ReturnProdutoMain_ByCodigoPemu(int32_t codigoPemu, int tipo, RegProduto& produto) {
    std::unique_ptr<ArquivoRegistros> indice =
        AbraCadastro(CaminhoDados(ArquivoIndiceCodigoPemu), RegIndiceCodigoPemuProduto::Tamanho);
    if (!indice) return false;
    RegIndiceCodigoPemuProduto entrada;
    if (BusqueIndiceCodigoPemu(*indice, codigoPemu, tipo, entrada) < 0) return false;
    return ReturnProdutoMain_ByIndex(entrada.leia<"INDEXFIELD">(), produto);
}

Valor ReturnCodigoBarrasProduto(const RegProduto& produto) {
    if (produto.leia<"TIPO">() == TipoProduto::Combustivel && cadastros().Opcoes.UsarCodigoCombustivel) {
        // The fuel record is named by the product, or by its back-office code in older exports.
        const int32_t chave = produto.leia<"CODIGOCOMBUSTIVEL">() > 0 ? produto.leia<"CODIGOCOMBUSTIVEL">()
                                                                    : produto.leia<"CODIGOPEMU">();
        RegCombustivel c;
        if (ReturnCombustivel_ByIndex(chave, c)) return c.leia<"CodigoCombustivel">();
    }
    return produto.leia<"CODIGOBARRA">();
}

Valor ReturnCodigoBarrasProduto_ByIndex(int32_t index) {
    RegProduto p;
    return ReturnProdutoMain_ByIndex(index, p) ? ReturnCodigoBarrasProduto(p) : Valor();
}

QString ReturnSiglaUnidade(int unidade) {
    switch (unidade) {
    case 0: return QStringLiteral("Un");
    case 1: return QStringLiteral("L ");
    case 2: return QStringLiteral("Kg");
    case 3: return QStringLiteral("m3");
    default: return QString();
    }
}

int SaveProdutoComIndices(RegProduto produto) {
    produto.grave<"CHECKSUM">(CalculeCheckSumProduto(produto));
    TravaCadastro trava(TravaProdutos);
    if (!trava.obtida()) return ResultadoProduto::Ocupado;
    RegProduto antigo;
    const bool existia = LeiaPorChave(arquivo(), produto.chave(), antigo) >= 0;
    if (existia) {
        const int32_t r = RegraveRegistro<LayoutProduto>(arquivo(), produto.chave(), [&](RegProduto& guardado) {
            guardado = produto;
            return true;
        });
        if (r < 0) return ResultadoGravacao::ErroEscrita;
    } else {
        const uint8_t r = GraveRegistroOrdenado(arquivo(), produto, true);
        if (r != ResultadoGravacao::Ok) return r;
    }
    return AtualizeIndicesProduto(existia ? &antigo : nullptr, &produto) ? ResultadoProduto::Ok
                                                                          : ResultadoProduto::ErroIndice;
}

int ExcluaProduto(int32_t index) {
    TravaCadastro trava(TravaProdutos);
    if (!trava.obtida()) return ResultadoProduto::Ocupado;
    RegProduto antigo, novo;
    const int32_t r = RegraveRegistro<LayoutProduto>(arquivo(), index, [&](RegProduto& p) {
        antigo = p;
        p.grave<"DELETED">(true);
        p.grave<"CHECKSUM">(CalculeCheckSumProduto(p));
        novo = p;
        return true;
    });
    if (r == LeituraChave::Ausente) return ResultadoProduto::NaoEncontrado;
    if (r < 0) return ResultadoGravacao::ErroEscrita;
    return AtualizeIndicesProduto(&antigo, &novo) ? ResultadoProduto::Ok : ResultadoProduto::ErroIndice;
}

bool ReescrevaProduto(const RegProduto& produto) {
    TravaCadastro trava(TravaProdutos);
    if (!trava.obtida()) return false;
    return RegraveRegistro<LayoutProduto>(arquivo(), produto.chave(), [](RegProduto& p) {
               p.grave<"UNIDADE">(4);
               p.grave<"ESTOQUEATUAL">(Valor());
               p.grave<"CHECKSUM">(CalculeCheckSumProduto(p));
               return true;
           }) >= 0;
}

bool AltereEstoqueProduto(RegProduto& p, int sinal, Valor quantidade) {
    const int32_t servicoFood = cadastros().Opcoes.ProdutoServicoFood;
    if (servicoFood > 0 && p.chave() == servicoFood) return false;
    p.grave<"ESTOQUEATUAL">(sinal < 0 ? p.leia<"ESTOQUEATUAL">() - quantidade : p.leia<"ESTOQUEATUAL">() + quantidade);
    p.grave<"DATAULTIMAMOVIMENTACAOESTOQUE">(ReturnDiaSerialHoje());
    p.grave<"CHECKSUM">(CalculeCheckSumProduto(p));
    return true;
}

QString ArquivoProdutosDados() { return arquivo(); }

bool AtualizeEstoqueProduto(int32_t index, int sinal, Valor quantidade) {
    TravaCadastro trava(TravaProdutos);
    if (!trava.obtida()) return false;
    bool doFood = false;
    const int32_t r = RegraveRegistro<LayoutProduto>(arquivo(), index, [&](RegProduto& p) {
        return !(doFood = !AltereEstoqueProduto(p, sinal, quantidade));
    });
    return doFood || r >= 0;
}
