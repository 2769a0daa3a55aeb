#include "coupon/cupom_registros.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/produtos/produtos.h"

#include <QFile>

#include <algorithm>
#include <charconv>

namespace {

QString arquivoPDV(const char* nome) { return ArquivoPDV(QString::fromLatin1(nome)); }

QString booleano(bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); }

// Reads the file backwards from its last record, passing over records that fail to read, until
// escolha answers true.
template <class L>
bool varraDoFim(const QString& arquivo, const std::function<bool(const Registro<L>&)>& escolha) {
    auto f = AbraCadastro(arquivo, Registro<L>::Tamanho);
    if (!f) return false;
    const int64_t n = f->quantidade();
    Registro<L> r;
    for (int64_t i = n - 1; i >= 0; --i) {
        if (!f->posicione(i) || !f->leia(r.dados())) continue;
        if (escolha(r)) return true;
    }
    return false;
}

// The index files rebuilt from CUPOM.DAT: one entry per readable record, sorted, written beside
// and moved over the old index only once complete.
template <class E>
void recrieIndice(const QString& nomeIndice, const std::function<E(const RegCupom&)>& entrada) {
    const QString pasta = frmMain().PastaPDV;
    const QString indice = caminho(pasta, nomeIndice);
    auto dat = AbraCadastro(ArquivoCupomDAT(), RegCupom::Tamanho);
    if (!dat) {
        MostreMensagem(QStringLiteral("Erro ao abrir arquivo de cupons emitidos ou arquivo inexistente!"));
        return;
    }
    frmMain().ProcessandoAbrir(QStringLiteral(
        "Recriando índice de cupons emitidos, aguarde...\rESTE PROCESSO NÃO DEVE SER INTERROMPIDO!"));
    QVector<E> entradas;
    const int64_t n = dat->quantidade();
    RegCupom r;
    for (int64_t i = 0; i < n; ++i) {
        if (dat->posicione(i) && dat->leia(r.dados())) entradas.append(entrada(r));
        if (n > 0) frmMain().ProcessandoProgresso(int(i * 50 / n));
    }
    dat.reset();
    // Entries compare as their zero-padded texts did: by each field in turn.
    std::stable_sort(entradas.begin(), entradas.end(), [](const E& a, const E& b) {
        return std::lexicographical_compare(a.chaves.begin(), a.chaves.end(), b.chaves.begin(), b.chaves.end());
    });
    if (entradas.isEmpty()) {
        QFile::remove(encontreArquivo(indice));
        frmMain().ProcessandoFechar();
        return;
    }
    QByteArray bytes;
    for (const E& e : entradas) bytes += e.registro.bytes();
    frmMain().ProcessandoProgresso(100);
    if (!SubstituaArquivo(encontreArquivo(indice), bytes))
        MostreMensagem(QStringLiteral("Erro em disco ao gravar arquivo ") + pasta + nomeIndice +
                       QStringLiteral("! Verifique o espaço disponível!"));
    frmMain().ProcessandoFechar();
}

// The zero-padded text fields of the rebuild cut a key to its last 8 digits; the entries
// carry the same numbers.
int64_t oitoDigitos(int64_t v) { return TextoToInteiro(IntToStrZeros(8, v).right(8)); }

struct EntradaIDX {
    std::array<int64_t, 2> chaves;
    RegCupomIDX registro;
};
struct EntradaDTM {
    std::array<int64_t, 4> chaves;
    RegCupomDTM registro;
};

bool leiaGrupo(const std::function<bool(const RegGrupoPreco&)>& escolha, RegGrupoPreco& saida) {
    bool achou = false;
    VarraArquivo<LayoutGrupoPreco>(ArquivoDados(QStringLiteral("GRUPOS_PRECOS.DAT")),
                                   [&](const RegGrupoPreco& g, int64_t) {
                                       if (!escolha(g)) return false;
                                       saida = g;
                                       achou = true;
                                       return true;
                                   });
    return achou;
}

}  // namespace

QString ArquivoCupomDAT() { return arquivoPDV("CUPOM.DAT"); }
QString ArquivoCupomProdutosDAT() { return arquivoPDV("CUPOM_PRODUTOS.DAT"); }
QString ArquivoCupomIDX() { return arquivoPDV("CUPOM.IDX"); }
QString ArquivoCupomDTM() { return arquivoPDV("CUPOM.DTM"); }

// --- Kinds ---------------------------------------------------------------------------------------

bool Cupom_IsSerieD(const RegCupom& r) { return r.leia<"NUMERO_CCF">() == SentinelaCCF::SerieD; }
bool Cupom_IsNFeCF(const RegCupom& r) { return r.leia<"NUMERO_CCF">() == SentinelaCCF::NFeDoCupom; }
bool Cupom_IsNFe(const RegCupom& r) { return r.leia<"NUMERO_CCF">() == SentinelaCCF::NFe; }
bool Cupom_IsSAT(const RegCupom& r) { return r.leia<"NUMERO_CCF">() == SentinelaCCF::SAT; }
bool Cupom_UsoDenegado(const RegCupom& r) {
    return r.leia<"OUTROS_DADOS_ADICIONAIS">().parteInteira() == StatusDocumentoDenegado;
}
bool Cupom_IsNFCe(const RegCupom& r) { return r.leia<"NUMERO_CCF">() == SentinelaCCF::NFCe; }
bool Cupom_IsTransposicaoEstoque(const RegCupom& r) {
    return r.leia<"NUMERO_CCF">() == SentinelaCCF::TransposicaoEstoque;
}
bool Cupom_IsDFe(const RegCupom& r) { return Cupom_IsNFCe(r) || Cupom_IsNFe(r) || Cupom_IsSAT(r); }
bool Cupom_IsCupomFiscal(const RegCupom& r) {
    const int32_t c = r.leia<"NUMERO_CCF">();
    return c != SentinelaCCF::SerieD && c != SentinelaCCF::NFeDoCupom && c != SentinelaCCF::NFe &&
           c != SentinelaCCF::NFCe && c != SentinelaCCF::TransposicaoEstoque;
}

Valor AliquotaICMSDoItem(const RegCupomProduto& item) {
    const Valor aliquota = item.leia<"ALIQUOTA_ICMS">();
    if (item.leia<"ICMSST">() || aliquota >= Valor::deInteiro(998)) return Valor();
    return aliquota;
}

// --- Check numbers -------------------------------------------------------------------------------

int32_t Cupom_CalculeCodigoVerificacao(const RegCupom& r) {
    QString t;
    t += QString::number(r.leia<"INDEXFIELD">());
    t += QString::number(r.leia<"COD_CAIXA">());
    t += QString::number(r.leia<"NUMERO_COO">());
    t += QString::number(r.leia<"CLIENTE_COD">());
    t += QString::number(r.leia<"CLIENTE_CODPEMU">());
    t += QString::number(r.leia<"ODOMETRO">());
    t += QString::number(r.leia<"VENDEDOR_COD">());
    t += QString::number(r.leia<"NUMERO_CCF">());
    t += QString::number(r.leia<"IDCOPIA">());
    t += QString::number(r.leia<"SYNC">());
    t += ValorToTexto(r.leia<"TOTAL">());
    t += ValorToTexto(r.leia<"DESCACRES">());
    t += ValorToTextoLivre(r.leia<"OPERADOR_CODPEMU">());
    t += ValorToTextoLivre(r.leia<"IE">());
    t += r.leia<"DATA">();
    t += r.leia<"HORA">();
    t += r.leia<"CLIENTE_NOME">();
    t += r.leia<"CPFCNPJ">();
    t += r.leia<"PLACA">();
    t += r.leia<"DATA_MOVIMENTO">();
    t += r.leia<"NUMERO_REDUCAO">();
    t += booleano(r.leia<"CANCELADO">());
    for (int i = 0; i < 4; ++i) t += QString::number(r.leia<"FORMAPG_COD">(i));
    for (int i = 0; i < 4; ++i) t += ValorToTexto(r.leia<"VALOR">(i));
    for (int i = 0; i < 4; ++i) t += r.leia<"DATA_DEPOSITO">(i);
    t += r.leia<"NUMERO_SERIE_ECF">();
    t += QString::number(r.leia<"NUMERO_GNF">());
    return ReturnCodigoNumericoTexto(t);
}

int32_t CupomProduto_CalculeCodigoVerificacao(const RegCupomProduto& r) {
    // Run for every item registered: the text is built in one allocation, the numbers written
    // into it in place.
    QString t;
    t.reserve(256);
    const auto numero = [&t](int64_t n) {
        char digitos[24];
        const char* fim = std::to_chars(digitos, digitos + sizeof digitos, n).ptr;
        t += QLatin1StringView(digitos, fim);
    };
    numero(r.leia<"INDEXFIELD_CUPOM_MAIN">());
    numero(r.leia<"NUMERO_ITEM">());
    numero(r.leia<"BICO_COD">());
    numero(r.leia<"BICO_CODPEMU">());
    numero(r.leia<"TIPOITEM">());
    numero(r.leia<"PRODUTO_COD">());
    numero(r.leia<"PRODUTO_CODPEMU">());
    numero(r.leia<"VENDEDOR_CODPEMU">());
    numero(r.leia<"PRODUTO_UNMEDIDA">());
    numero(r.leia<"AUTOMACAO_HORA">());
    numero(r.leia<"AUTOMACAO_DATA">());
    t += ValorToTextoLivre(r.leia<"PRODUTO_CODBARRAS">());
    t += ValorToTexto3Dec(r.leia<"QUANTIDADE">());
    t += ValorToTexto(r.leia<"ALIQUOTA_ICMS">());
    t += ValorToTexto3Dec(r.leia<"PRECO_VENDA">());
    t += ValorToTexto(r.leia<"TOTAL">());
    t += ValorToTexto3Dec(r.leia<"AUTOMACAO_QDE">());
    t += ValorToTexto3Dec(r.leia<"AUTOMACAO_ENC">());
    t += ValorToTexto(r.leia<"DESCACRES_ITEM">());
    t += ValorToTexto3Dec(r.leia<"PRECO_CUSTO">());
    t += r.leia<"PRODUTO_DESC">();
    t += r.leia<"PRODUTO_FIGURACAO">();
    t += r.leia<"NUMERO_SERIE_ECF">();
    t += booleano(r.leia<"CANCELADO">());
    t += booleano(r.leia<"ICMSST">());
    return ReturnCodigoNumericoTexto(t);
}

bool Cupom_VerifiqueIntegridade(const RegCupom& r) {
    return r.leia<"CHECKSUM">() == Cupom_CalculeCodigoVerificacao(r);
}
bool CupomProduto_VerifiqueIntegridade(const RegCupomProduto& r) {
    return r.leia<"CHECKSUM">() == CupomProduto_CalculeCodigoVerificacao(r);
}
bool DocumentoNaoFiscal_VerifiqueIntegridade(const RegDocumentoNaoFiscal& r) {
    return r.leia<"CHECKSUM">() == DocumentoNaoFiscal_CalculeCodigoVerificacao(r);
}

// --- Lookups -------------------------------------------------------------------------------------

bool ReturnCupom_ByIndexField(RegCupom& r, int32_t chave) {
    auto f = AbraCadastro(ArquivoCupomDAT(), RegCupom::Tamanho);
    if (!f) return false;
    RegCupom lido;
    if (BusqueRegistroPorChave(*f, chave, lido) < 0 || lido.chave() != chave) return false;
    r = lido;
    return true;
}

namespace {

// Every stored coupon of the issue day with that number, in the day index's order, until visita
// answers true; true when it did.
bool percorraCuponsDoDia(int32_t dia, int32_t numero, const std::function<bool(const RegCupom&)>& visita) {
    auto dat = AbraCadastro(ArquivoCupomDAT(), RegCupom::Tamanho);
    auto idx = AbraCadastro(ArquivoCupomIDX(), RegCupomIDX::Tamanho);
    if (!dat || !idx) return false;
    RegCupomIDX e;
    if (BusqueRegistroPorChave(*idx, dia, e) < 0) return false;
    // The search leaves the file after the first entry of the day: go back to it.
    if (!idx->posicione(idx->posicao() - 1)) return false;
    const int64_t n = idx->quantidade();
    for (int64_t i = idx->posicao(); i < n; ++i) {
        if (!idx->posicione(i) || !idx->leia(e.dados())) continue;
        if (e.leia<"DIA">() > dia) return false;
        if (e.leia<"DIA">() != dia) continue;
        RegCupom c;
        const int32_t chave = e.leia<"INDEXFIELD">();
        if (BusqueRegistroPorChave(*dat, chave, c) < 0 || c.chave() != chave) continue;
        if (c.leia<"NUMERO_COO">() == numero && visita(c)) return true;
    }
    return false;
}

bool busquePorNumero(RegCupom& r, int32_t dia, int32_t numero, const std::function<bool(const RegCupom&)>& filtro) {
    return percorraCuponsDoDia(dia, numero, [&](const RegCupom& c) {
        if (!filtro(c)) return false;
        r = c;
        return true;
    });
}

}  // namespace

bool ReturnCupom_ByNumero(RegCupom& r, int32_t dia, int32_t serie, int32_t numero) {
    return busquePorNumero(r, dia, numero, [serie](const RegCupom& c) {
        return serie <= 0 || TextoToInteiro(c.leia<"NUMERO_SERIE_ECF">()) == serie;
    });
}

bool ReturnCupom_ByNumeroIdCopia(RegCupom& r, int32_t dia, int32_t pdv, int32_t numero) {
    return busquePorNumero(r, dia, numero,
                           [pdv](const RegCupom& c) { return pdv <= 0 || c.leia<"IDCOPIA">() == pdv; });
}

bool ListeCupons_ByNumero(QStringList& lista, int32_t dia, int32_t pdv, int32_t numero) {
    bool algum = false;
    percorraCuponsDoDia(dia, numero, [&](const RegCupom& c) {
        if (pdv < 1 || c.leia<"IDCOPIA">() == pdv) {
            lista << QString::number(c.chave());
            algum = true;
        }
        return false;
    });
    return algum;
}

bool ReturnUltimoCupom_ByPDV(int32_t pdv, RegCupom& r) {
    return varraDoFim<LayoutCupom>(ArquivoCupomDAT(), [&](const RegCupom& c) {
        if (c.leia<"IDCOPIA">() != pdv || c.leia<"NUMERO_COO">() < 0) return false;
        r = c;
        return true;
    });
}

bool ReturnUltimoCupom(RegCupom& r) {
    return varraDoFim<LayoutCupom>(ArquivoCupomDAT(), [&](const RegCupom& c) {
        if (c.leia<"NUMERO_COO">() <= 0) return false;
        r = c;
        return true;
    });
}

bool LeiaItensCupom(int32_t chave, QVector<RegCupomProduto>& itens) {
    itens.clear();
    auto f = AbraCadastro(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho);
    if (!f) return false;
    RegCupomProduto r;
    const int32_t achado = BusqueRegistroPorChave(*f, chave, r);
    if (achado == -1) return true;
    if (achado < 0) return false;
    const int64_t n = f->quantidade();
    for (int64_t i = f->posicao() - 1; i < n; ++i) {
        if (!f->posicione(i) || !f->leia(r.dados())) return false;
        if (r.chave() != chave) break;
        itens.append(r);
    }
    return true;
}

FimVarredura LeiaCupom_ByIndexField(RegCupom& r, int32_t chave) {
    auto f = AbraCadastro(ArquivoCupomDAT(), RegCupom::Tamanho);
    if (!f) return FimVarredura::SemArquivo;
    RegCupom lido;
    const int32_t achado = BusqueRegistroPorChave(*f, chave, lido);
    if (achado == -1 || (achado >= 0 && lido.chave() != chave)) return FimVarredura::FimDoArquivo;
    if (achado < 0) return FimVarredura::ErroLeitura;
    r = lido;
    return FimVarredura::Encontrado;
}

ArquivoRegistros* LeitorCupons::aberto(std::unique_ptr<ArquivoRegistros>& arquivo, int& consultas,
                                        const QString& nome, int tamanho) {
    if (arquivo && ++consultas >= ConsultasPorAbertura) arquivo.reset();
    if (!arquivo) {
        arquivo = AbraCadastro(nome, tamanho);
        consultas = 0;
    }
    return arquivo.get();
}

FimVarredura LeitorCupons::cupom(int32_t chave, RegCupom& r) {
    if (!aberto(cupons_, consultasCupons_, ArquivoCupomDAT(), RegCupom::Tamanho)) return FimVarredura::SemArquivo;
    RegCupom lido;
    int64_t achado = PrimeiroDaChaveNoLugar(*cupons_, aposCupom_, chave, lido.dados());
    if (achado < 0) {
        achado = BusqueRegistroPorChave(*cupons_, chave, lido);
        if (achado == -1 || (achado >= 0 && lido.chave() != chave)) return FimVarredura::FimDoArquivo;
        if (achado < 0) return FimVarredura::ErroLeitura;
    }
    aposCupom_ = achado + 1;
    r = lido;
    return FimVarredura::Encontrado;
}

bool LeitorCupons::itens(int32_t chave, QVector<RegCupomProduto>& itens) {
    itens.clear();
    if (!aberto(itens_, consultasItens_, ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho)) return false;
    RegCupomProduto r;
    int64_t achado = PrimeiroDaChaveNoLugar(*itens_, aposItens_, chave, r.dados());
    if (achado < 0) {
        achado = BusqueRegistroPorChave(*itens_, chave, r);
        if (achado == -1) return true;
        if (achado < 0) return false;
    }
    // The run read a few records at a time.
    constexpr int64_t porLeitura = 16;
    std::vector<char> bloco(size_t(porLeitura) * RegCupomProduto::Tamanho);
    const int64_t n = itens_->quantidade();
    for (int64_t i = achado; i < n; i += porLeitura) {
        const int64_t m = std::min(porLeitura, n - i);
        if (!itens_->posicione(i) || !itens_->leia(bloco.data(), m)) return false;
        for (int64_t j = 0; j < m; ++j) {
            std::copy_n(bloco.data() + j * RegCupomProduto::Tamanho, RegCupomProduto::Tamanho, r.dados());
            if (r.chave() != chave) {
                aposItens_ = i + j;
                return true;
            }
            itens.append(r);
        }
    }
    aposItens_ = n;
    return true;
}

QVector<RegCupomProduto> ReturnItensCupom(int32_t chave) {
    QVector<RegCupomProduto> itens;
    auto f = AbraCadastro(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho);
    if (!f) return itens;
    RegCupomProduto r;
    if (BusqueRegistroPorChave(*f, chave, r) < 0) return itens;
    const int64_t n = f->quantidade();
    for (int64_t i = f->posicao() - 1; i < n; ++i) {
        if (!f->posicione(i) || !f->leia(r.dados()) || r.chave() != chave) break;
        itens.append(r);
    }
    return itens;
}

// --- Indexes -------------------------------------------------------------------------------------

void RecrieIndiceCupons() {
    recrieIndice<EntradaIDX>(QStringLiteral("CUPOM.IDX"), [](const RegCupom& c) {
        EntradaIDX e;
        e.chaves = {oitoDigitos(DataToDiaSerial(c.leia<"DATA">())), oitoDigitos(c.chave())};
        e.registro.grave<"DIA">(int32_t(e.chaves[0]));
        e.registro.grave<"INDEXFIELD">(int32_t(e.chaves[1]));
        return e;
    });
}

void RecrieIndiceDataCupons() {
    recrieIndice<EntradaDTM>(QStringLiteral("CUPOM.DTM"), [](const RegCupom& c) {
        EntradaDTM e;
        e.chaves = {oitoDigitos(TextoToInteiro(c.leia<"DATA_MOVIMENTO">())), oitoDigitos(c.chave()),
                    TextoToInteiro(IntToStrZeros(4, TextoToInteiro(c.leia<"NUMERO_REDUCAO">())).right(4)),
                    oitoDigitos(c.leia<"IDCOPIA">())};
        e.registro.grave<"DATA_MOVIMENTO">(int32_t(e.chaves[0]));
        e.registro.grave<"INDEXFIELD">(int32_t(e.chaves[1]));
        e.registro.grave<"NUMERO_REDUCAO">(int32_t(e.chaves[2]));
        e.registro.grave<"IDCOPIA">(int32_t(e.chaves[3]));
        return e;
    });
}

// --- Listings ------------------------------------------------------------------------------------

namespace {

template <class L>
void exporte(const QString& dat, const QString& nome, const QString& faltando, const QString& cabecalho,
             const std::function<QString(const Registro<L>&)>& linha) {
    auto f = AbraCadastro(dat, Registro<L>::Tamanho);
    if (!f) {
        MostreMensagem(faltando);
        return;
    }
    const QString destino = caminho(frmMain().PastaTemp, nome + QStringLiteral(".TXT"));
    frmMain().ProcessandoAbrir(QStringLiteral("Gravando dados do arquivo \"") + nome +
                               QStringLiteral(".DAT\" em ") + frmMain().PastaTemp + nome +
                               QStringLiteral(".TXT, aguarde..."));
    QStringList linhas{cabecalho, QStringLiteral(" ")};
    int danificados = 0;
    const int64_t n = f->quantidade();
    for (int64_t i = 0; i < n; ++i) {
        Registro<L> r;
        if (!f->posicione(i) || !f->leia(r.dados())) ++danificados;
        linhas << linha(r);
        frmMain().ProcessandoProgresso(int((i + 1) * 100 / n));
    }
    f.reset();
    frmMain().ProcessandoFechar();
    SaveFileFromStringList(destino, linhas);
    MostreMensagem(QString::number(danificados) + QStringLiteral(" registro(s) danificado(s)!"));
}

QString simNao(bool b) { return b ? QStringLiteral("SIM") : QStringLiteral("NÃO"); }

}  // namespace

void ExporteCuponsTXT() {
    const QString cab = AlinheTextoEsquerda(QStringLiteral("COD.BD"), 8) + ' ' +
                        AlinheTextoEsquerda(QStringLiteral("DATA"), 10) + ' ' +
                        AlinheTextoDireita(QStringLiteral("HORA"), 5) + ' ' +
                        AlinheTextoDireita(QStringLiteral("NUM.CUPOM"), 9) + ' ' +
                        AlinheTextoDireita(QStringLiteral("COD.CAIXA"), 9) + ' ' +
                        AlinheTextoEsquerda(QStringLiteral("CANCELADO?"), 10) + ' ' +
                        AlinheTextoEsquerda(QStringLiteral("NOME/RAZAO SOCIAL DO CLIENTE"), 50) + ' ' +
                        AlinheTextoDireita(QStringLiteral("VENDEDOR"), 8) +
                        AlinheTextoDireita(QStringLiteral("TOTAL R$"), 12);
    exporte<LayoutCupom>(ArquivoCupomDAT(), QStringLiteral("CUPOM"), QStringLiteral("Arquivo não encontrado!"), cab,
                         [](const RegCupom& r) {
                             return AlinheTextoEsquerda(IntToStrZeros(8, r.chave()), 8) + ' ' +
                                    AlinheTextoEsquerda(r.leia<"DATA">(), 10) + ' ' +
                                    AlinheTextoDireita(r.leia<"HORA">(), 5) + ' ' +
                                    AlinheTextoDireita(IntToStrZeros(8, r.leia<"NUMERO_COO">()), 9) + ' ' +
                                    AlinheTextoDireita(IntToStrZeros(8, r.leia<"COD_CAIXA">()), 9) + ' ' +
                                    CentralizeTexto(simNao(r.leia<"CANCELADO">()), 10) + ' ' +
                                    AlinheTextoEsquerda(r.leia<"CLIENTE_NOME">(), 50) + ' ' +
                                    AlinheTextoDireita(IntToStrZeros(8, r.leia<"VENDEDOR_COD">()), 8) +
                                    AlinheTextoDireita(ValorToTexto(r.leia<"TOTAL">()), 12);
                         });
}

void ExporteCuponsProdutosTXT() {
    const QString cab = AlinheTextoDireita(QStringLiteral("COD.BD"), 8) + ' ' +
                        AlinheTextoEsquerda(QStringLiteral("DESCRICAO"), 40) + QStringLiteral("  CANCELADO? ") +
                        AlinheTextoDireita(QStringLiteral("QDE"), 15) +
                        AlinheTextoDireita(QStringLiteral("R$ VENDA"), 15) +
                        AlinheTextoDireita(QStringLiteral("R$ TOTAL"), 15) + QStringLiteral(" COD.PROD ");
    exporte<LayoutCupomProduto>(
        ArquivoCupomProdutosDAT(), QStringLiteral("CUPOM_PRODUTOS"),
        QStringLiteral("Arquivo \"CUPOM_PRODUTOS.DAT\" não encontrado!"), cab, [](const RegCupomProduto& r) {
            return IntToStrZeros(8, r.chave()) + ' ' + AlinheTextoEsquerda(r.leia<"PRODUTO_DESC">(), 40) +
                   CentralizeTexto(simNao(r.leia<"CANCELADO">()), 13) +
                   AlinheTextoDireita(ValorToTexto3Dec(r.leia<"QUANTIDADE">()), 15) +
                   AlinheTextoDireita(ValorToTexto3Dec(r.leia<"PRECO_VENDA">()), 15) +
                   AlinheTextoDireita(ValorToTexto3Dec(r.leia<"TOTAL">()), 15) + ' ' +
                   IntToStrZeros(8, r.leia<"PRODUTO_COD">()) + ' ';
        });
}

// --- Stamps --------------------------------------------------------------------------------------

namespace {
QString carimbo(const char* nome, bool dados = false) {
    const QString n = QString::fromLatin1(nome) + QStringLiteral(".BD");
    return dados ? ArquivoDados(n) : ArquivoPDV(n);
}
}  // namespace

int32_t CUPOM_TamanhoRegistro() { return RegCupom::Tamanho; }
bool CUPOM_GraveVersaoArquivo() { return GraveVersaoArquivo(carimbo("CUPOM"), CUPOM_TamanhoRegistro()); }
int32_t CUPOM_LeiaVersaoArquivo() { return LeiaVersaoArquivo(carimbo("CUPOM")); }
int32_t CUPOM_PRODUTOS_TamanhoRegistro() { return RegCupomProduto::Tamanho; }
bool CUPOM_PRODUTOS_GraveVersaoArquivo() {
    return GraveVersaoArquivo(carimbo("CUPOM_PRODUTOS"), CUPOM_PRODUTOS_TamanhoRegistro());
}
int32_t CUPOM_PRODUTOS_LeiaVersaoArquivo() { return LeiaVersaoArquivo(carimbo("CUPOM_PRODUTOS")); }
int32_t GRUPOS_PRECOS_TamanhoRegistro() { return RegGrupoPreco::Tamanho; }
bool GRUPOS_PRECOS_GraveVersaoArquivo() {
    return GraveVersaoArquivo(carimbo("GRUPOS_PRECOS", true), GRUPOS_PRECOS_TamanhoRegistro());
}
int32_t GRUPOS_PRECOS_LeiaVersaoArquivo() { return LeiaVersaoArquivo(carimbo("GRUPOS_PRECOS", true)); }
int32_t W6169153_TamanhoRegistro() { return RegDocumentoNaoFiscal::Tamanho; }
bool W6169153_GraveVersaoArquivo() { return GraveVersaoArquivo(carimbo("W6169153"), W6169153_TamanhoRegistro()); }
int32_t W6169153_LeiaVersaoArquivo() { return LeiaVersaoArquivo(carimbo("W6169153")); }
int32_t W6169013_TamanhoRegistro() { return 56; }
bool W6169013_GraveVersaoArquivo() { return GraveVersaoArquivo(carimbo("W6169013"), W6169013_TamanhoRegistro()); }
int32_t W6169013_LeiaVersaoArquivo() { return LeiaVersaoArquivo(carimbo("W6169013")); }
int32_t INFORMACOESCOMPLEMENTARES_TamanhoRegistro() { return RegCupomIC::Tamanho; }
bool INFORMACOESCOMPLEMENTARES_GraveVersaoArquivo() {
    return GraveVersaoArquivo(carimbo("INFORMACOESCOMPLEMENTARES"), INFORMACOESCOMPLEMENTARES_TamanhoRegistro());
}
int32_t INFORMACOESCOMPLEMENTARES_LeiaVersaoArquivo() {
    return LeiaVersaoArquivo(carimbo("INFORMACOESCOMPLEMENTARES"));
}
int32_t W6169132_TamanhoRegistro() { return RegInfoAdicionalAbastecimento::Tamanho; }
bool W6169132_GraveVersaoArquivo() { return GraveVersaoArquivo(carimbo("W6169132"), W6169132_TamanhoRegistro()); }
int32_t W6169132_LeiaVersaoArquivo() { return LeiaVersaoArquivo(carimbo("W6169132")); }

// --- Série D -------------------------------------------------------------------------------------

void GraveUltimaSerieD(const RegCupom& r) {
    SaveFileFromStringList(ArquivoPDV(QStringLiteral("W6169D1221.DAT")),
                           {QStringLiteral("NUMERO=") + QString::number(r.leia<"NUMERO_COO">()),
                            QStringLiteral("CFOP=") + QString::number(r.leia<"NUMERO_GNF">())});
}

QString LeiaUltimaSerieD(const QString& chave) {
    const QString prefixo = chave.trimmed().toUpper() + '=';
    const QString arquivo = ArquivoPDV(QStringLiteral("W6169D1221.DAT"));
    // No file before the first série D document.
    if (!QFile::exists(arquivo)) return {};
    for (const QString& linha : ArquivoToLista(arquivo))
        if (linha.startsWith(prefixo)) return linha.mid(prefixo.size());
    return {};
}

// --- Neighbouring files --------------------------------------------------------------------------

bool ReturnGrupoPreco_ByDescricao(RegGrupoPreco& r, const QString& nome) {
    return leiaGrupo([&](const RegGrupoPreco& g) { return g.leia<"NOME">() == nome; }, r);
}

Valor BICOS_ReturnPrecoProduto(const RegBico& bico) {
    RegProduto p;
    return ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), p) ? p.leia<"VENDAFINAL">() : Valor();
}

Valor BICOS_ReturnPrecoProduto2(const RegBico& bico) {
    RegProduto p;
    return ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), p) ? p.leia<"PRECOCUSTO">() : Valor();
}
