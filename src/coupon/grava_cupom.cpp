// Storing a closed sale document: the rows first (one unit), then the record files in the order
// that keeps them consistent (items, header, date index, movement index), then the after-sale
// records. Every record-file step of a document stored before first looks whether an earlier,
// interrupted store wrote it, so storing the same document again completes it instead of doubling
// it; a key just generated has nothing to look for.
#include "coupon/grava_cupom.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/abertura_cupom.h"
#include "coupon/apos_venda.h"
#include "coupon/cancelamento_cupom.h"
#include "coupon/cupom_laterais.h"
#include "coupon/cupom_registros.h"
#include "coupon/cupom_sql.h"
#include "coupon/efeitos_estoque.h"
#include "coupon/estado_cupom.h"
#include "coupon/opn.h"
#include "data/anexacao.h"
#include "data/bd.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "printers/impfiscal.h"
#include "registry/arquivos_cadastros.h"
#include "registry/clientes/clientes.h"
#include "registry/employees/funcionarios.h"
#include "registry/nozzles/encerrantes.h"
#include "registry/produtos/produtos.h"
#include "registry/formas/formas_pagamento.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace {

std::function<void(const char*)>& passoGravacao() {
    static std::function<void(const char*)> p;
    return p;
}
std::function<bool(int32_t, int, Valor)>& saldoCliente() {
    static std::function<bool(int32_t, int, Valor)> f;
    return f;
}

void passo(const char* nome) {
    if (frmMain().DebugPDVAtivo)
        frmMain().DebugPDVLog(QStringLiteral("TfrmVendas_Main.FecheCupom (SaveCupom): ") + QString::fromLatin1(nome));
    if (passoGravacao()) passoGravacao()(nome);
}

bool ehDFe(int32_t ccf) {
    return ccf == SentinelaCCF::NFe || ccf == SentinelaCCF::SAT || ccf == SentinelaCCF::NFCe;
}

bool soDigitos(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}

// Whether the index entry of the key is in the file (keyed by its first field, the key at 4).
template <class L>
int entradaExiste(const QString& arquivo, int32_t primeiro, int32_t chave) {
    auto f = AbraCadastro(arquivo, Registro<L>::Tamanho);
    if (!f) return 0;
    Registro<L> e;
    const int32_t lugar = BusqueRegistroPorChave(*f, primeiro, e);
    if (lugar == -1) return 0;
    if (lugar < 0) return -1;
    const int64_t n = f->quantidade();
    for (int64_t i = lugar; i < n; ++i) {
        if (!f->posicione(i) || !f->leia(e.dados())) return -1;
        if (e.chave() != primeiro) return 0;
        if (bytesRegistro::leia<int32_t>(e.dados() + 4) == chave) return 1;
    }
    return 0;
}

void aviseFalha(const RegCupom& c, const QString& onde) {
    // A store cut by the loss of the station's server failed for that alone, which its connection
    // told once: it is logged as such, with no box of its own (the closing waits for the server).
    const bool semServidor = BD().ServidorPerdido();
    const QString texto = QStringLiteral("Erro ao salvar informações do cupom fiscal ") +
                          QString::number(c.leia<"NUMERO_COO">()) +
                          (semServidor ? QStringLiteral(": sem conexão com o servidor da estação") : onde) +
                          QStringLiteral(" (indexfield: ") + QString::number(c.chave()) + ')';
    if (semServidor) frmMain().SystemLog(texto);
    else SystemLogAviso(texto);
    frmMain().CaixaLog(c.leia<"COD_CAIXA">(), texto);
}

// The stock effects of one item, worked out (written in place once they are noted).
void calculeEfeitos(EfeitosEstoque& efeitos, const RegCupomProduto& r) {
    if (r.leia<"CANCELADO">()) return;
    EstadoMain& m = frmMain();
    Valor quantidade = r.leia<"QUANTIDADE">();
    const QString desc = r.leia<"PRODUTO_DESC">();
    const int32_t bico = r.leia<"BICO_COD">();
    if (bico > 0) {
        if (estadoCupom().UsarQuantidadeAutomacao && r.leia<"AUTOMACAO_QDE">().bruto() > 0)
            quantidade = r.leia<"AUTOMACAO_QDE">();
        if (!efeitos.bico(bico, quantidade, r.leia<"AUTOMACAO_ENC">())) {
            m.SystemLog(QStringLiteral("Erro ao adicionar ") + ValorToTexto(quantidade) +
                        QStringLiteral(" ao encerrante do bico (") + QString::number(bico) + QStringLiteral(") ") + desc);
            MostreMensagem(QStringLiteral("Erro em disco ao lançar venda de combustível no bico ") + QString::number(bico));
        }
        if (!efeitos.tanqueDoBico(bico, -quantidade))
            m.SystemLog(QStringLiteral("Erro ao processar estoque de ") + ValorToTexto(quantidade) +
                        QStringLiteral(" do tanque do bico (") + QString::number(bico) + QStringLiteral(") ") + desc);
    }
    if (r.leia<"TIPOITEM">() == 0) {
        const int32_t produto = r.leia<"PRODUTO_COD">();
        if (!efeitos.produto(produto, -1, quantidade)) {
            m.SystemLog(QStringLiteral("Erro em disco ao baixar ") + ValorToTexto(quantidade) +
                        QStringLiteral(" no estoque do produto ") + QString::number(produto) + '-' + desc);
            MostreMensagem(QStringLiteral("Erro em disco ao atualizar estoque do produto ") + QString::number(produto) +
                           '-' + desc);
        }
    }
}

QString documentoVenda(int32_t chave) { return QStringLiteral("V") + QString::number(chave); }

// The item numbers CUPOM_PRODUTOS.DAT already holds under the key, read in one opening of the
// file for all the items of a document; false when the file could not be read.
bool itensGravados(int32_t chave, QSet<uint16_t>& numeros) {
    numeros.clear();
    auto f = AbraCadastro(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho);
    if (!f) return true;
    RegCupomProduto e;
    const int32_t lugar = BusqueRegistroPorChave(*f, chave, e);
    if (lugar == -1) return true;
    if (lugar < 0) return false;
    const int64_t n = f->quantidade();
    for (int64_t i = lugar; i < n; ++i) {
        if (!f->posicione(i) || !f->leia(e.dados())) return false;
        if (e.chave() != chave) return true;
        numeros.insert(e.leia<"NUMERO_ITEM">());
    }
    return true;
}

// The header into CUPOM.DAT and its two index entries, each only when not there yet. 0, or the
// first failing writer's result.
uint16_t graveArquivosCabecalho(const RegCupom& c, bool criarDAT, bool chaveNova = false) {
    RegCupom lido;
    passo("Passo.9");
    if (chaveNova || !ReturnCupom_ByIndexField(lido, c.chave())) {
        if (const uint16_t r = GraveRegistroOrdenado(caminho(frmMain().PastaPDV, QStringLiteral("CUPOM.DAT")), c, criarDAT))
            return r;
    }
    passo("Passo.10");
    const int32_t dia = DataToDiaSerial(c.leia<"DATA">());
    const int idx = chaveNova ? 0 : entradaExiste<LayoutCupomIDX>(ArquivoCupomIDX(), dia, c.chave());
    if (idx < 0) return ResultadoGravacao::ErroVerificacao;
    if (idx == 0)
        if (const uint16_t r = CupomIDX_SaveToDisk(dia, c.chave())) return r;
    passo("Passo.11");
    const int32_t movimento = TextoToInteiro(c.leia<"DATA_MOVIMENTO">());
    const int dtm = chaveNova ? 0 : entradaExiste<LayoutCupomDTM>(ArquivoCupomDTM(), movimento, c.chave());
    if (dtm < 0) return ResultadoGravacao::ErroVerificacao;
    if (dtm == 0) {
        RegCupomDTM e;
        e.grave<"DATA_MOVIMENTO">(movimento);
        e.grave<"INDEXFIELD">(c.chave());
        e.grave<"NUMERO_REDUCAO">(TextoToInteiro(c.leia<"NUMERO_REDUCAO">()));
        e.grave<"IDCOPIA">(c.leia<"IDCOPIA">());
        if (const uint16_t r = CupomDTM_SaveToDisk(e)) return r;
    }
    passo("Passo.12");
    return 0;
}

bool semArquivos(const RegCupom& c) { return c.leia<"NUMERO_COO">() == -1 && ehDFe(c.leia<"NUMERO_CCF">()); }

void linhaDivergencia(const RegCupom& c, bool automatico, bool cancelado, Valor bruto, const RegCupomDFA& g) {
    QStringList l;
    l << ReturnDataAtual() + QStringLiteral(" - ") + ReturnHoraAtual();
    if (automatico) l << QStringLiteral("   OPERACAO        : FECHAMENTO DE CUPOM - EMISSAO AUTOMATICA");
    if (cancelado)
        l << QStringLiteral("   OPERACAO        : FECHAMENTO DE CUPOM - CANCELAMENTO CUPOM DURANTE A VENDA");
    if (!automatico && !cancelado) l << QStringLiteral("   OPERACAO        : FECHAMENTO DE CUPOM");
    l << QStringLiteral("   NUMERO ECF      : ") + QString::number(c.leia<"IDCOPIA">());
    l << QStringLiteral("   CUPOM NUMERO    : ") + QString::number(c.leia<"NUMERO_COO">());
    l << QStringLiteral("   GT INICIO CF R$ : ") + ValorToTextoMilhar(2, g.leia<"GT_INICIAL">());
    l << QStringLiteral("   TOTAL CF     R$ : ") + ValorToTextoMilhar(2, bruto);
    l << QStringLiteral("   GT FINAL CF  R$ : ") + ValorToTextoMilhar(2, g.leia<"GT_FINAL">());
    l << QStringLiteral("   ");
    anexeLinhas(caminho(frmMain().PastaLog, QStringLiteral("DIVERGENCIA GRANDE TOTAL.LOG")), l);
}

}  // namespace

namespace {
thread_local int t_preservaAberto = 0;
}  // namespace

PreserveDocumentoAberto::PreserveDocumentoAberto() { ++t_preservaAberto; }
PreserveDocumentoAberto::~PreserveDocumentoAberto() { --t_preservaAberto; }

void instalePassoGravacaoCupom(std::function<void(const char*)> p) { passoGravacao() = std::move(p); }
void instaleAtualizacaoSaldoCliente(std::function<bool(int32_t, int, Valor)> a) { saldoCliente() = std::move(a); }

namespace {

struct ChaveReservada {
    int32_t chave = 0;
    uint64_t anexacao = 0;
};
ChaveReservada& chaveReservada() {
    static ChaveReservada c;
    return c;
}

}  // namespace

bool ChaveVendaReservada() {
    const ChaveReservada& r = chaveReservada();
    return r.chave > 0 && r.anexacao != 0 && r.anexacao == NumeroAnexacao(BD().IB_ConnectionSERVER);
}

int32_t ChaveVendaReservadaSemTomar() { return ChaveVendaReservada() ? chaveReservada().chave : 0; }

int32_t TomeChaveVendaReservada() {
    const bool valida = ChaveVendaReservada();
    const ChaveReservada r = std::exchange(chaveReservada(), ChaveReservada());
    return valida ? r.chave : 0;
}

void ReserveChaveVenda(int32_t chave) {
    if (chave > 0) chaveReservada() = {chave, NumeroAnexacao(BD().IB_ConnectionSERVER)};
}

int32_t ReturnNovoIndexFieldCupom(Transacao* transacao) {
    ConsultaPtr q;
    TransacaoPtr t;
    ConsultaServidorNaTransacao(transacao, q, t);
    const int32_t v = BD().FB_ProximoGenID(*q, QStringLiteral("CUPOM_G1"));
    if (v >= 1) return v;
    // A lost server was told by its connection already.
    if (!BD().ServidorPerdido())
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rErro SQL (GENERATOR) ao solicitar número de identificação para o "
                                      "novo registro no banco de dados!"));
    return 0;
}

uint16_t CupomIDX_SaveToDisk(int32_t dia, int32_t chave) {
    RegCupomIDX e;
    e.grave<"DIA">(dia);
    e.grave<"INDEXFIELD">(chave);
    return GraveRegistroOrdenado(caminho(frmMain().PastaPDV, QStringLiteral("CUPOM.IDX")), e, true);
}

uint16_t CupomDTM_SaveToDisk(const RegCupomDTM& r) {
    return GraveRegistroOrdenado(caminho(frmMain().PastaPDV, QStringLiteral("CUPOM.DTM")), r, true);
}

uint16_t Cupom_SAVEAllInformationsToDisk(const RegCupom& r) {
    RegCupom c = r;
    c.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(c));
    const uint16_t res = graveArquivosCabecalho(c, false);
    // Index failures are the index's: the header itself is written.
    RegCupom lido;
    return ReturnCupom_ByIndexField(lido, c.chave()) ? 0 : (res ? res : ResultadoGravacao::ErroVerificacao);
}

uint16_t CupomProdutos_SaveToDisk(const RegCupomProduto& r) {
    RegCupomProduto item = r;
    item.grave<"CHECKSUM">(CupomProduto_CalculeCodigoVerificacao(item));
    return GraveRegistroOrdenado(caminho(frmMain().PastaPDV, QStringLiteral("CUPOM_PRODUTOS.DAT")), item, false);
}

uint16_t SaveCupomMain(const RegCupom& r, const ContextoCupomSQL& contexto) {
    RegCupom c = r;
    c.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(c));
    passo("Passo.5");
    passo("Passo.6");
    if (!frmVendas_Main_SaveCupom(c, contexto)) return 1;
    passo("Passo.7");
    if (semArquivos(c)) return 0;
    passo("Passo.8");
    return graveArquivosCabecalho(c, !estadoCupom().CupomDATExistia) ? 2 : 0;
}

namespace {

// The syncs a closing left running, on this thread.
struct SincroniaAdiada {
    int niveis = 0;
    std::vector<std::unique_ptr<SincroniaArquivosEmCurso>> emCurso;
    // The files of the syncs that failed, synced again before the next closing.
    std::vector<std::pair<QString, int>> falhos;
};
thread_local SincroniaAdiada t_adiada;

const QString TextoFalhaSincronia = QStringLiteral("Erro ao levar o cupom ao disco (fdatasync)");

}  // namespace

// The document is stored once its records are on the disk: one sync per file, after all of its
// writes, so that a power cut cannot take back a sale the database holds. The files' syncs run
// together; a closing waits for them later (SincroniaArquivosCupomAdiada).
static uint16_t sincronizeArquivosCupom(const std::vector<std::pair<QString, int>>& arquivos) {
    if (t_adiada.niveis > 0) {
        t_adiada.emCurso.push_back(std::make_unique<SincroniaArquivosEmCurso>(arquivos));
        return 0;
    }
    const QString falhou = SincronizeArquivosRegistros(arquivos);
    if (falhou.isEmpty()) return 0;
    LogFalhaGravacaoRegistro(falhou, TextoFalhaSincronia);
    return ResultadoGravacao::ErroEscrita;
}

SincroniaArquivosCupomAdiada::SincroniaArquivosCupomAdiada() { ++t_adiada.niveis; }

SincroniaArquivosCupomAdiada::~SincroniaArquivosCupomAdiada() {
    conclua();
    --t_adiada.niveis;
}

bool SincroniaArquivosCupomAdiada::conclua() {
    bool ok = true;
    for (const auto& emCurso : std::exchange(t_adiada.emCurso, {}))
        if (const QString falhou = emCurso->espere(); !falhou.isEmpty()) {
            LogFalhaGravacaoRegistro(falhou, TextoFalhaSincronia);
            for (const auto& arquivo : emCurso->arquivos())
                if (std::find(t_adiada.falhos.begin(), t_adiada.falhos.end(), arquivo) == t_adiada.falhos.end())
                    t_adiada.falhos.push_back(arquivo);
            ok = false;
        }
    return ok;
}

bool ArquivosCupomFalhos() { return !t_adiada.falhos.empty(); }

bool SincronizeArquivosCupomFalhos() {
    if (t_adiada.falhos.empty()) return true;
    const QString falhou = SincronizeArquivosRegistros(t_adiada.falhos);
    if (!falhou.isEmpty()) {
        LogFalhaGravacaoRegistro(falhou, TextoFalhaSincronia);
        return false;
    }
    t_adiada.falhos.clear();
    return true;
}

static std::pair<QString, int> arquivoItensCupom() {
    return {caminho(frmMain().PastaPDV, QStringLiteral("CUPOM_PRODUTOS.DAT")), int(RegCupomProduto::Tamanho)};
}

static std::vector<std::pair<QString, int>> arquivosCabecalhoCupom() {
    const QString& pasta = frmMain().PastaPDV;
    return {{caminho(pasta, QStringLiteral("CUPOM.DAT")), int(RegCupom::Tamanho)},
            {caminho(pasta, QStringLiteral("CUPOM.IDX")), int(RegCupomIDX::Tamanho)},
            {caminho(pasta, QStringLiteral("CUPOM.DTM")), int(RegCupomDTM::Tamanho)}};
}

// The items not yet in CUPOM_PRODUTOS.DAT written, their sync left to the caller, then their
// stock effects (worked out and noted before the items, or taken up from a stopped store's note)
// written in place; the files the effects changed go to arquivosEfeitos.
static uint16_t graveItensSemSincronia(const QVector<RegCupomProduto>& itens, bool aplicarEfeitos,
                                       bool canceladoDuranteVenda, bool chaveNova, EfeitosEstoque* preparados,
                                       std::vector<std::pair<QString, int>>& arquivosEfeitos) {
    std::map<int32_t, QSet<uint16_t>> gravados;
    QVector<const RegCupomProduto*> novos;
    for (const RegCupomProduto& r : itens) {
        auto ja = gravados.find(r.chave());
        if (ja == gravados.end()) {
            QSet<uint16_t> numeros;
            if (!chaveNova && !itensGravados(r.chave(), numeros)) return ResultadoGravacao::ErroVerificacao;
            ja = gravados.emplace(r.chave(), numeros).first;
        }
        if (ja->second.contains(r.leia<"NUMERO_ITEM">())) continue;
        ja->second.insert(r.leia<"NUMERO_ITEM">());
        novos.append(&r);
    }
    // The effects are noted before any item goes in: items in the file without a note would say
    // that their stock moved.
    std::optional<EfeitosEstoque> proprios;
    EfeitosEstoque* efeitos = preparados;
    bool jaAplicados = false;
    if (!efeitos && aplicarEfeitos && !canceladoDuranteVenda && !itens.isEmpty()) {
        proprios.emplace(documentoVenda(itens.first().chave()));
        if (proprios->retome()) {
            efeitos = &*proprios;
            jaAplicados = novos.isEmpty();
        } else {
            for (const RegCupomProduto* r : novos) calculeEfeitos(*proprios, *r);
            if (!proprios->vazio()) {
                if (!proprios->anote()) {
                    LogFalhaGravacaoRegistro(ArquivoNotaEfeitosEstoque(), QStringLiteral("Erro ao anotar o movimento de estoque do cupom"));
                    return ResultadoGravacao::ErroEscrita;
                }
                efeitos = &*proprios;
            }
        }
    }
    // Through one open of the file.
    std::vector<const char*> registros;
    for (const RegCupomProduto* r : novos) registros.push_back(r->dados());
    if (const uint16_t r = GraveRegistrosOrdenados(arquivoItensCupom().first, registros, RegCupomProduto::Tamanho, true,
                                                   [&](size_t) { passo("item"); }))
        return r;
    if (efeitos) {
        efeitos->apliqueNoLugar(jaAplicados);
        arquivosEfeitos = efeitos->arquivos();
    }
    return 0;
}

uint16_t GraveItensCupomArquivos(const QVector<RegCupomProduto>& itens, bool aplicarEfeitos,
                                 bool canceladoDuranteVenda, bool chaveNova) {
    // The files written stay held for their sync at the end.
    const PassoArquivosRegistros passoArquivos;
    std::vector<std::pair<QString, int>> arquivos;
    if (const uint16_t res = graveItensSemSincronia(itens, aplicarEfeitos, canceladoDuranteVenda, chaveNova, nullptr, arquivos))
        return res;
    arquivos.push_back(arquivoItensCupom());
    return sincronizeArquivosCupom(arquivos);
}

uint16_t GraveCabecalhoCupomArquivos(const RegCupom& c, bool chaveNova) {
    // The files written stay held for their sync at the end.
    const PassoArquivosRegistros passoArquivos;
    if (const uint16_t r = graveArquivosCabecalho(c, !estadoCupom().CupomDATExistia, chaveNova)) return r;
    return sincronizeArquivosCupom(arquivosCabecalhoCupom());
}

uint16_t GraveCupomArquivos(const RegCupom& c, const QVector<RegCupomProduto>& itens, bool aplicarEfeitos,
                            bool canceladoDuranteVenda, bool chaveNova, EfeitosEstoque* efeitos) {
    // The files written stay held for their sync at the end: checked and locked once.
    const PassoArquivosRegistros passoArquivos;
    passo("Passo.14");
    // The effects' files first: synced before the items that say they moved.
    std::vector<std::pair<QString, int>> arquivos;
    if (const uint16_t res = graveItensSemSincronia(itens, aplicarEfeitos, canceladoDuranteVenda, chaveNova, efeitos, arquivos))
        return res;
    arquivos.push_back(arquivoItensCupom());
    if (semArquivos(c)) return sincronizeArquivosCupom(arquivos);
    if (const uint16_t r = graveArquivosCabecalho(c, !estadoCupom().CupomDATExistia, chaveNova)) return r;
    for (const auto& a : arquivosCabecalhoCupom()) arquivos.push_back(a);
    return sincronizeArquivosCupom(arquivos);
}

void GraveClienteDaTela(RegCupom& c, const TelaVendasCupom& tela) {
    c.grave<"CLIENTE_NOME">(tela.Cliente().trimmed().left(50));
    c.grave<"CPFCNPJ">(tela.CNPJ().left(20));
    c.grave<"PLACA">(tela.Placa().trimmed().left(8));
    const QString odometro = tela.Odometro();
    c.grave<"ODOMETRO">(soDigitos(odometro) ? TextoToInteiro(odometro) : -1);
    if (tela.clienteIdentificado()) {
        c.grave<"CLIENTE_COD">(tela.clienteCodigo());
        c.grave<"CLIENTE_CODPEMU">(tela.clienteCodigoPemu());
    }
}

// Whether the sale moves a customer's balance at all.
static bool SaldoClienteDoCupom(const RegCupom& c) {
    if (!estadoCupom().ControleSaldoClientes || c.leia<"CLIENTE_COD">() <= 0) return false;
    RegFormaPagamento forma;
    return ReturnFormaPagamento_ByIndex(c.leia<"FORMAPG_COD">(0), forma) && forma.leia<"CODIGOPEMU">() == 1000;
}

bool MovaSaldoClienteCupom(const RegCupom& c, int sinal, EfeitosEstoque* efeitos) {
    if (!SaldoClienteDoCupom(c)) return true;
    if (saldoCliente()) return saldoCliente()(c.leia<"CLIENTE_COD">(), sinal, c.leia<"TOTAL">());
    if (efeitos) return efeitos->cliente(c.leia<"CLIENTE_COD">(), sinal, c.leia<"TOTAL">());
    return AtualizeSaldoCliente(c.leia<"CLIENTE_COD">(), sinal, c.leia<"TOTAL">());
}

bool GraveLancamentoCupom(EtapasGravacaoCupom& caixa, const RegCupom& r) {
    if (caixa.graveLancamento(r)) return true;
    MostreMensagem(QStringLiteral("Erro em disco ao salvar lançamento!"));
    return false;
}

int32_t SaveCupom(EtapasGravacaoCupom& caixa, BufferDocumento& buffer, TelaVendasCupom* tela, bool canceladoDuranteVenda,
                  bool cupomAutomatico, ModoGravacao modo, RegCupom& reg, int32_t chaveTemporaria, bool* documentoAbertoApagado,
                  VendaGravadaSQL* gravada) {
    if (gravada) *gravada = VendaGravadaSQL();
    EstadoMain& m = frmMain();
    EstadoCupom& ec = estadoCupom();
    if (documentoAbertoApagado) *documentoAbertoApagado = false;
    passo("Passo.2");
    OpcoesTravaRede opcoes;
    opcoes.aguardar = true;
    TravaArquivoControle trava(QStringLiteral("CUPOM"), opcoes);
    if (!trava) {
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("ERRO SETFLAG"),
            QStringLiteral("Erro ao requisitar acesso EXCLUSIVO ao FLAG de cupons para gravação das informações!"), bdOk,
            mrOk, 0, 10, mrOk);
        return ResultadoGravaCupom::TravaRecusada;
    }

    RegCupom c = buffer.cabecalho();
    const bool denegado = Cupom_UsoDenegado(c);
    if (modo == ModoGravacao::SomenteBanco) DateCupomAgora(c);
    c.grave<"FROTA_COD_TRANSACAO">(Valor::deInteiro(!cupomAutomatico && tela ? tela->codigoTransacaoFrota() : 0));

    int32_t vendedorPadrao = 0;
    if (!cupomAutomatico && tela) {
        c.grave<"DESCACRES">(tela->DescAcres());
        c.grave<"TOTAL">(tela->SubTotal() + tela->DescAcres());
        c.grave<"CANCELADO">(canceladoDuranteVenda);
        const int32_t codigo = TextoToInteiro(tela->CodVendedor());
        if (codigo != 0) {
            // The seller typed on the sales screen: his record and his back-office code.
            if (RegFuncionario f; ReturnFuncionario_ByCodigo(f, codigo)) {
                const DadosFuncionario d = DadosDe(f);
                c.grave<"VENDEDOR_COD">(d.Index);
                vendedorPadrao = uint16_t(d.CodigoPemu);
            }
        } else {
            c.grave<"VENDEDOR_COD">(-1);
        }
        GraveClienteDaTela(c, *tela);
    }
    if (tela) {
        if (tela->modoSerieD()) {
            c.grave<"NUMERO_CCF">(SentinelaCCF::SerieD);
            c.grave<"NUMERO_COO">(tela->PDV_CupomNumero());
            c.grave<"DATA_MOVIMENTO">(QString::number(tela->diaMovimentoSerieD()));
        }
        // On an electronic-document till the NF-e goes through the queue as the till's documents do.
        if (tela->modoNFe() && !tela->vendaDFe()) {
            c.grave<"NUMERO_CCF">(SentinelaCCF::NFeDoCupom);
            c.grave<"NUMERO_COO">(tela->PDV_CupomNumero());
            c.grave<"DATA_MOVIMENTO">(QString::number(ReturnDiaSerialHoje()));
        }
        if (tela->transposicaoEstoqueVisivel()) c.grave<"NUMERO_CCF">(SentinelaCCF::TransposicaoEstoque);
        c.grave<"NUMERO_SERIED">(Valor::deInteiro(tela->numeroSerieD()));
    }
    const int32_t numeroNaTela = tela ? tela->PDV_CupomNumero() : 0;
    if (modo == ModoGravacao::FinalizarLinha && c.leia<"NUMERO_COO">() <= 0) c.grave<"NUMERO_COO">(numeroNaTela);
    if (m.PortaECF > 0 && c.leia<"NUMERO_COO">() <= 0 && numeroNaTela > 0) c.grave<"NUMERO_COO">(numeroNaTela);

    // A numbered document already stored (an interrupted store, a store run twice), with a
    // printer or without, keeps its key: this store only completes what is missing. The look, the
    // new key and the rows share one transaction, started and committed once.
    ConsultaPtr semUso;
    TransacaoPtr unidade;
    BD().FB_CriarQueryServer(semUso, unidade);
    semUso.reset();
    // A sale's store takes the transaction the screen started ahead after the last item.
    if (modo == ModoGravacao::Completo)
        if (TransacaoPtr adiantada = TomeTransacaoAdiantada()) unidade = std::move(adiantada);
    bool jaGravado = false;
    int32_t chave = 0;
    const bool numerado = c.leia<"NUMERO_COO">() > 0 && !ehDFe(c.leia<"NUMERO_CCF">());
    // The key the closing's note names was drawn for this sale; a document stored before the next
    // sale takes the key drawn ahead for that sale (a coupon cancelled open or forced is that
    // sale), so the keys keep the order the documents were made in, which the last coupon's
    // reading (the highest key) counts on. Otherwise one statement looks and draws, and when it
    // fails the two apart say what failed.
    const int32_t chaveDaNota =
        documentoAbertoApagado && modo == ModoGravacao::Completo && numerado && m.ModeloECF != 100 ? ChaveNotaAposVenda() : 0;
    bool sorteada = false;
    if (modo == ModoGravacao::Completo && numerado && (chaveDaNota > 0 || ChaveVendaReservada())) {
        chave = ReturnChaveCupomGravado(c, unidade.get());
        if (chave < 0) {
            aviseFalha(c, QStringLiteral(" em disco!"));
            return ResultadoGravaCupom::Falhou;
        }
        jaGravado = chave > 0;
        if (!jaGravado) {
            chave = chaveDaNota > 0 ? chaveDaNota : TomeChaveVendaReservada();
            sorteada = chave > 0;
        }
    } else if (modo == ModoGravacao::Completo && numerado) {
        chave = ChaveCupomGravadoOuNova(c, unidade.get(), jaGravado);
        sorteada = chave > 0 && !jaGravado;
        if (chave <= 0) {
            chave = ReturnChaveCupomGravado(c, unidade.get());
            if (chave < 0) {
                aviseFalha(c, QStringLiteral(" em disco!"));
                return ResultadoGravaCupom::Falhou;
            }
            jaGravado = chave > 0;
        }
    }
    if (modo == ModoGravacao::FinalizarLinha) chave = chaveTemporaria > 0 ? chaveTemporaria : c.chave();
    else if (!jaGravado && !sorteada) {
        chave = TomeChaveVendaReservada();
        if (chave <= 0) chave = ReturnNovoIndexFieldCupom(unidade.get());
    }
    // Without rows to write it ends here.
    if (jaGravado || modo == ModoGravacao::FinalizarLinha) unidade.reset();
    // A sale already stored as sold (its store stopped half-way) that is cancelled now: it is
    // completed as the sale it was, then cancelled as a stored coupon is, once.
    bool cancelarGravado = false;
    if (jaGravado && canceladoDuranteVenda) {
        RegCupom gravado;
        if (!LerCupomMainPorIndexField(chave, gravado)) {
            aviseFalha(c, QStringLiteral(" em disco!"));
            return ResultadoGravaCupom::Falhou;
        }
        if (!gravado.leia<"CANCELADO">()) {
            cancelarGravado = true;
            canceladoDuranteVenda = false;
            c.grave<"CANCELADO">(false);
        }
    }
    c.grave<"INDEXFIELD">(chave);
    if (m.ModeloECF == 100) c.grave<"NUMERO_COO">(chave);

    if (modo == ModoGravacao::FinalizarLinha && !RenumerarCOO(chave, c.leia<"NUMERO_COO">())) {
        const QString texto = QStringLiteral("Erro SQL ao atualizar registro temporário para o documento eletrônico número ") +
                              QString::number(c.leia<"NUMERO_COO">()) +
                              QStringLiteral("! Por favor, entre em contato com a PEMU Sistemas URGENTEMENTE (indexfield: ") +
                              QString::number(chave) + ')';
        SystemLogAviso(texto);
        m.CaixaLog(c.leia<"COD_CAIXA">(), texto);
        return ResultadoGravaCupom::Falhou;
    }
    passo("Passo.3");
    if (!OPN_VerifiqueCupom(c, numeroNaTela)) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("Registro OPN do cupom fiscal a ser salvo não foi validado!"));
        return ResultadoGravaCupom::Falhou;
    }
    if (!OPN_VerifiqueNumeracaoItens(buffer)) return ResultadoGravaCupom::Falhou;
    passo("Passo.4");
    buffer.BUFFER_GraveCupom(c);
    passo("Passo.13");

    QVector<RegCupomProduto> itens;
    int ocupados = 0;
    for (RegCupomProduto r : buffer.itensGravacao()) {
        if (!LinhaDeKit(r) && ++ocupados > ec.MaxItensBuffer) break;
        r.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
        if (canceladoDuranteVenda) r.grave<"CANCELADO">(true);
        if (r.leia<"VENDEDOR_CODPEMU">() == 0) r.grave<"VENDEDOR_CODPEMU">(uint16_t(vendedorPadrao));
        r.grave<"CHECKSUM">(CupomProduto_CalculeCodigoVerificacao(r));
        itens.append(r);
    }
    // The temporary row of an electronic document carries no number until its document is issued.
    if (modo == ModoGravacao::SomenteBanco) c.grave<"NUMERO_COO">(-1);
    c.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(c));
    const ContextoCupomSQL contexto = tela ? tela->contextoSQL() : ContextoCupomSQL();

    // The additional text and, for a sale stored now, the grand totals around it: a sale's
    // rows carry them from their insert, one commit for the whole.
    QString complemento;
    if (!cupomAutomatico && tela && !tela->Info().trimmed().isEmpty()) complemento = tela->Info().trimmed().left(80);
    const bool vendaNova = !jaGravado && modo == ModoGravacao::Completo && !denegado;
    RegCupomDFA gt;
    // The printer's grand total after the sale. One the printer cannot tell leaves the sale
    // without its grand-total record, as a sale with no opening total, never with a total of 0;
    // the next sale has no opening total either.
    const auto leiaGTFinal = [&] {
        Valor final_;
        if (const uint16_t erro = ImpFiscal_LeGrandeTotal(uint16_t(m.PortaECF), final_)) {
            SystemLogAviso(QStringLiteral("ERRO ao ler GT (GRANDE TOTAL) da impressora fiscal após o cupom ") +
                           QString::number(c.leia<"NUMERO_COO">()) + QStringLiteral(" (erro ") + QString::number(erro) +
                           QStringLiteral("): registro de GT do cupom não gravado!"));
            gt = RegCupomDFA();
            return false;
        }
        gt.grave<"INDEXFIELD">(chave);
        gt.grave<"GT_INICIAL">(ec.GTAberturaCupom);
        gt.grave<"GT_FINAL">(final_);
        return true;
    };
    bool gtLido = false;
    if (vendaNova && ec.GTAberturaCupom.bruto() > 0) gtLido = leiaGTFinal();

    // The rows: header, payments and items in one unit (only the header's renumbering for a
    // document whose temporary row exists).
    passo("Passo.16");
    // The open document goes with the sale's rows only under the key the note names (the recovery
    // stores the sale again from its rows, by that key; a store run again finds it by its number).
    const bool apagueAberto = vendaNova && chaveDaNota > 0 && chave == chaveDaNota;
    // A new sale's stock effects are worked out and noted before its rows commit, the note's sync
    // riding on the commit's own writes; the records are written after the items.
    std::optional<EfeitosEstoque> efeitos;
    const bool chaveDoGerador = !jaGravado && modo == ModoGravacao::Completo;
    if (chaveDoGerador && !denegado && !canceladoDuranteVenda) {
        efeitos.emplace(documentoVenda(chave));
        for (const RegCupomProduto& r : itens) calculeEfeitos(*efeitos, r);
        // A credit sale's balance goes with them, moved once by the note (a test's own recorder of
        // balances moves it at its step).
        const bool saldoAindaDevido = ExisteNotaAposVenda() ? !PassoAposVendaFeito(PassoAposVenda::Saldo) : true;
        if (!saldoCliente() && saldoAindaDevido && !c.leia<"CANCELADO">() && !MovaSaldoClienteCupom(c, -1, &*efeitos))
            SystemLogAviso(QStringLiteral("Erro em disco ao atualizar o saldo do cliente do cupom fiscal nº ") +
                           QString::number(c.leia<"NUMERO_COO">()) + '!');
        if (efeitos->vazio()) {
            efeitos.reset();
        } else if (!efeitos->anote(true)) {
            LogFalhaGravacaoRegistro(ArquivoNotaEfeitosEstoque(), QStringLiteral("Erro ao anotar o movimento de estoque do cupom"));
            aviseFalha(c, QStringLiteral(" em disco!"));
            return ResultadoGravaCupom::Falhou;
        }
    }
    // The register's entry of a new sale, as it is written below.
    RegCupom lancamento = c;
    if (canceladoDuranteVenda) lancamento.grave<"TOTAL">(Valor());
    // A new sale's entry that lives beside its rows commits with them: a stop never leaves the
    // sale stored without its entry, nor the entry without the sale.
    const bool lancamentoNasLinhas = vendaNova && caixa.lancamentoComAsLinhas(lancamento);
    if (!jaGravado && modo != ModoGravacao::FinalizarLinha) {
        ComplementoCupomSQL extra{gt.leia<"GT_INICIAL">(), gt.leia<"GT_FINAL">(), complemento};
        extra.apagueDocumentoAberto = apagueAberto;
        extra.checksumsCalculados = true;
        extra.gravada = vendaNova ? gravada : nullptr;
        QString falhaLancamento;
        bool lancamentoRecusado = false;
        if (lancamentoNasLinhas) {
            extra.linhasAnexas = [&](Transacao& t, QString& falha) {
                if (caixa.insiraLancamento(t, lancamento, falhaLancamento)) return true;
                falha = falhaLancamento;
                return false;
            };
            extra.anexasRecusadas = &lancamentoRecusado;
        }
        // A closing's store draws the next sale's key with the order-call number.
        int32_t seguinte = 0;
        if (apagueAberto) extra.chaveSeguinte = &seguinte;
        const bool gravadas = vendaNova ? GraveVendaSQL(c, itens, contexto, unidade.get(), extra)
                                        : GraveVendaSQL(c, itens, contexto, unidade.get());
        if (!gravadas && lancamentoRecusado) {
            // Told as an entry the register refused: nothing of the sale was stored.
            m.BDLog(falhaLancamento, true);
            MostreMensagem(QStringLiteral("Erro em disco ao salvar lançamento!"));
            aviseFalha(c, QStringLiteral(" na tabela de lançamentos!"));
            return ResultadoGravaCupom::Falhou;
        }
        if (!gravadas) {
            aviseFalha(c, QStringLiteral(" em disco!"));
            return ResultadoGravaCupom::Falhou;
        }
        if (seguinte > 0) ReserveChaveVenda(seguinte);
    }
    unidade.reset();
    if (apagueAberto) *documentoAbertoApagado = true;
    if (!SincronizeNotaAposVenda() || (efeitos && !efeitos->sincronizePendente())) {
        aviseFalha(c, QStringLiteral(" em disco!"));
        return ResultadoGravaCupom::Falhou;
    }
    passo("linhas");
    if (modo == ModoGravacao::SomenteBanco) {
        reg = c;
        return chave;
    }

    Valor bruto;
    for (const RegCupomProduto& r : itens) {
        if (LinhaDeKit(r)) continue;  // the printer sold its components
        bruto += r.leia<"TOTAL">();
        if (r.leia<"DESCACRES_ITEM">().bruto() < 0) bruto -= r.leia<"DESCACRES_ITEM">();
    }
    // A key the generator gave in this store cannot be in the record files yet.
    const bool chaveNova = chaveDoGerador;
    if (const uint16_t res =
            GraveCupomArquivos(c, itens, !denegado, canceladoDuranteVenda, chaveNova, efeitos ? &*efeitos : nullptr)) {
        m.DebugPDVLog(QStringLiteral("TfrmVendas_Main.FecheCupom (SaveCupom): Erro ao salvar o cupom ") + QString::number(res));
        aviseFalha(c, QStringLiteral(" em disco!"));
        return ResultadoGravaCupom::Falhou;
    }
    // The registries' locks go with the effects written.
    const bool saldoNosEfeitos = efeitos && efeitos->tem('S');
    efeitos.reset();
    passo("indices");

    // After-sale records. A document found stored runs only those that replace what they write.
    if (Cupom_IsSerieD(c)) {
        if (!jaGravado)
            m.CaixaLog(tela ? tela->caixa() : c.leia<"COD_CAIXA">(),
                       QStringLiteral("NF SÉRIE D NÚMERO ") + QString::number(c.leia<"NUMERO_COO">()) +
                           QStringLiteral(" NO VALOR DE R$ ") + ValorToTextoMilhar(2, c.leia<"TOTAL">()) +
                           QStringLiteral(" REGISTRADA."));
        GraveUltimaSerieD(c);
    }
    if (!complemento.isEmpty()) {
        RegCupomIC ic;
        ic.grave<"INDEXFIELD">(chave);
        ic.grave<"TEXTO">(complemento);
        SaveCupomIC(ic);
    }
    if (tela && ec.TipoAutomacao == 16) {
        QStringList textos;
        for (const QString& t : tela->textosInfoAbastecimentos())
            if (t.size() > 10) textos << t;
        if (GraveInfoAdicionalAbastecimentosCupom(chave, textos))
            SystemLogAviso(QStringLiteral("Erro em disco ao salvar informações adicionais dos abastecimentos utilizados!"));
    }
    // The cash entry, once: a store stopped between its rows and its entry writes it now. An
    // entry not written (or unknown) keeps the document open, so that the next store writes it.
    bool lancado = true;
    // A document finished from its temporary row may be finished again after a crash: its entry
    // is written only when missing, and what it changed once is not changed again.
    bool finalizadoAntes = false;
    if (modo == ModoGravacao::FinalizarLinha && !denegado) {
        const int existe = caixa.lancamentoExiste(lancamento);
        if (existe < 0) {
            aviseFalha(c, QStringLiteral(" na tabela de lançamentos!"));
            return ResultadoGravaCupom::Falhou;
        }
        finalizadoAntes = existe > 0;
    }
    if (denegado || finalizadoAntes) {
        ReturnCupomDFA(chave, gt);
    } else if (!jaGravado) {
        lancado = lancamentoNasLinhas || GraveLancamentoCupom(caixa, lancamento);
        passo("Passo.17");
        // A sale stored now read them before its rows.
        if (ec.GTAberturaCupom.bruto() > 0 && !vendaNova) gtLido = leiaGTFinal();
        if (ec.GTAberturaCupom.bruto() > 0 && !gtLido) ec.GTAberturaCupom = Valor();
        if (gtLido) {
            if (c.leia<"DESCACRES">().bruto() > 0) bruto += c.leia<"DESCACRES">();
            if (gt.leia<"GT_FINAL">() != gt.leia<"GT_INICIAL">() + bruto) {
                gt.grave<"DIVERGENCIA">(true);
                linhaDivergencia(c, cupomAutomatico, canceladoDuranteVenda, bruto, gt);
            }
            SaveCupomDFA(gt);
            ec.GTAberturaCupom = gt.leia<"GT_FINAL">();
        }
    } else {
        const int existe = caixa.lancamentoExiste(lancamento);
        lancado = existe > 0 || (existe == 0 && GraveLancamentoCupom(caixa, lancamento));
        ReturnCupomDFA(chave, gt);
    }
    if (!lancado) {
        aviseFalha(c, QStringLiteral(" na tabela de lançamentos!"));
        return ResultadoGravaCupom::Falhou;
    }
    if (!vendaNova && !frmVendas_Main_UpdateCupomMain(chave, complemento, gt.leia<"GT_INICIAL">(), gt.leia<"GT_FINAL">()))
        m.DebugPDVLog(QStringLiteral("TfrmVendas_Main.FecheCupom (SaveCupom): Erro ao salvar os dados adicionais do cupom"));
    if (tela && !frmVendas_Main_SaveCupomCaracteristicas(chave, tela->caracteristicasItens()))
        m.DebugPDVLog(QStringLiteral("TfrmVendas_Main.FecheCupom (SaveCupom): Erro ao salvar caracteristicas de producao"));
    // The customer's balance, once: the closing's note says whether an earlier store of this
    // document moved it already; without a note only the first store does.
    const bool saldoDevido = ExisteNotaAposVenda() ? !PassoAposVendaFeito(PassoAposVenda::Saldo)
                                                   : !jaGravado && !finalizadoAntes;
    if (saldoDevido && !denegado && !c.leia<"CANCELADO">()) {
        // Moved with the stock effects already (by this store, or taken up from the note of an
        // earlier one), or moved now and on the disk before its mark.
        // A sale that moves no balance has nothing in the customers' file to sync.
        if (!saldoNosEfeitos && SaldoClienteDoCupom(c) && !NotaEfeitosCobre(documentoVenda(chave), 'S')) {
            if (!MovaSaldoClienteCupom(c, -1))
                SystemLogAviso(QStringLiteral("Erro em disco ao atualizar o saldo do cliente do cupom fiscal nº ") +
                               QString::number(c.leia<"NUMERO_COO">()) + '!');
            else if (!saldoCliente() && !SincronizeArquivoRegistros(ArquivoClientes(), RegCliente::Tamanho))
                SystemLogAviso(QStringLiteral("Erro em disco ao sincronizar o saldo do cliente do cupom fiscal nº ") +
                               QString::number(c.leia<"NUMERO_COO">()) + '!');
        }
        MarquePassoAposVenda(PassoAposVenda::Saldo);
    }
    if (cancelarGravado) {
        if (MarqueCupomMainCancelado(chave) < 0) {
            aviseFalha(c, QStringLiteral(" em disco!"));
            return ResultadoGravaCupom::Falhou;
        }
        Cancele_Cupom_Anterior(caixa, c, false);
        lancamento.grave<"CANCELADO">(true);
        lancamento.grave<"TOTAL">(Valor());
    }
    passo("apos");
    reg = lancamento;
    if (!tela && t_preservaAberto == 0) {
        OPN_DeleteCupom(&buffer);
        OPN_DeleteCupomProdutos(&buffer);
    }
    passo("Passo.18e");
    return chave;
}
