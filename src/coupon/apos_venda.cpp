#include "coupon/apos_venda.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "coupon/cupom_laterais.h"
#include "coupon/fechamento_cupom.h"
#include "coupon/manutencao_cupom.h"
#include "data/bd.h"
#include "data/records/layout.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"

#include <QDir>
#include <QFile>


namespace {

std::function<void(int32_t, const QVector<ChequeDaVenda>&)>& registroCheques() {
    static std::function<void(int32_t, const QVector<ChequeDaVenda>&)> f;
    return f;
}
using BaixaPreVendas = std::function<void(const RegCupom&, const DadosAposVenda&)>;
BaixaPreVendas& baixaPreVendas() {
    static BaixaPreVendas f;
    return f;
}
std::function<bool(int32_t, const QString&)>& liquidacaoAbastecimentos() {
    static std::function<bool(int32_t, const QString&)> f;
    return f;
}

const QString ChaveDA = QStringLiteral("VALOR_DA=");
const QString ChaveCartao = QStringLiteral("CARTAO");
const QString ChaveCheque = QStringLiteral("CHEQUE=");
const QString ChaveFeito = QStringLiteral("FEITO=");
const QString ChavePreVendas = QStringLiteral("PREVENDAS=");
const QString ChavePreVendasAtivas = QStringLiteral("PREVENDAS_ATIVAS=");
const QString ChaveOrcamentos = QStringLiteral("ORCAMENTOS=");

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

QStringList linhasNota() {
    QStringList linhas;
    if (LeiaArquivoTexto(ArquivoNotaAposVenda(), linhas) != LeituraArquivo::Ok) return {};
    return linhas;
}

// The note while a pass of the after-sale steps runs: read once (by its exact name: only this
// till writes it), its marks appended through one handle, each written before the next step.
struct NotaEmUso {
    int sessoes = 0;
    bool lida = false;
    bool existe = false;
    QStringList linhas;
    QFile arquivo;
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
        n.linhas.clear();
        QFile f(ArquivoNotaAposVenda());
        n.existe = f.open(QIODevice::ReadOnly);
        if (n.existe) {
            const QByteArray bytes = f.readAll();
            // The same lines as a reading of the file gives.
            for (QByteArray l : bytes.split('\n')) {
                if (l.endsWith('\r')) l.chop(1);
                n.linhas << Codec::deWin1252(l);
            }
            if (bytes.isEmpty() || bytes.endsWith('\n')) n.linhas.removeLast();
        }
    }
    return &n;
}

// The note written anew or deleted: a pass under way reads it again.
void esquecaNotaDaSessao() {
    NotaEmUso& n = notaEmUso();
    n.arquivo.close();
    n.linhas.clear();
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

void instaleRegistroChequesVenda(std::function<void(int32_t, const QVector<ChequeDaVenda>&)> registre) {
    registroCheques() = std::move(registre);
}
void instaleBaixaPreVendasCupom(BaixaPreVendas baixe) { baixaPreVendas() = std::move(baixe); }
void instaleLiquidacaoAbastecimentosCupom(std::function<bool(int32_t, const QString&)> liquide) {
    liquidacaoAbastecimentos() = std::move(liquide);
}

QString ArquivoNotaAposVenda() {
    return caminho(frmMain().PastaPDV, QStringLiteral("APOS_VENDA_") + QString::number(frmMain().NumeroPDV) +
                                           QStringLiteral(".PND"));
}

bool GraveNotaAposVenda(const DadosAposVenda& d) {
    QStringList l;
    l << ChaveDA + QString::number(d.valorDadosAdicionais);
    for (int k = 0; k < 4; ++k) l << ChaveCartao + QString::number(k + 1) + '=' + umaLinha(d.cartoes[size_t(k)]);
    l << ChavePreVendas + textoChaves(d.preVendas) << ChavePreVendasAtivas + textoChaves(d.preVendasAtivas)
      << ChaveOrcamentos + textoChaves(d.orcamentos);
    for (const ChequeDaVenda& c : d.cheques)
        l << ChaveCheque + QStringList{QString::number(c.linha), QString::number(c.formaPg), QString::number(c.caixa),
                                       QString::number(c.recebidoPor), umaLinha(c.dataDeposito).remove(SeparadorNota),
                                       umaLinha(c.texto)}
                               .join(SeparadorNota);
    esquecaNotaDaSessao();
    return SaveFileFromStringList(ArquivoNotaAposVenda(), l);
}

bool ExisteNotaAposVenda() { return QFile::exists(ArquivoNotaAposVenda()); }

bool LeiaNotaAposVenda(DadosAposVenda& d) {
    d = DadosAposVenda();
    QStringList linhas;
    if (const NotaEmUso* n = notaDaSessao()) {
        if (!n->existe) return false;
        linhas = n->linhas;
    } else if (LeiaArquivoTexto(ArquivoNotaAposVenda(), linhas) != LeituraArquivo::Ok) {
        return false;
    }
    for (const QString& l : linhas) {
        if (l.startsWith(ChaveDA)) {
            d.valorDadosAdicionais = l.mid(ChaveDA.size()).toInt();
        } else if (l.startsWith(ChavePreVendas)) {
            d.preVendas = chavesDoTexto(l.mid(ChavePreVendas.size()));
        } else if (l.startsWith(ChavePreVendasAtivas)) {
            d.preVendasAtivas = chavesDoTexto(l.mid(ChavePreVendasAtivas.size()));
        } else if (l.startsWith(ChaveOrcamentos)) {
            d.orcamentos = chavesDoTexto(l.mid(ChaveOrcamentos.size()));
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
    esquecaNotaDaSessao();
    if (ExisteNotaAposVenda()) QFile::remove(ArquivoNotaAposVenda());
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
    if (NotaEmUso* n = notaDaSessao()) return n->linhas.contains(linha);
    return linhasNota().contains(linha);
}

void MarquePassoAposVenda(const char* passo) {
    const QString linha = ChaveFeito + QString::fromLatin1(passo);
    bool ok = true;
    if (NotaEmUso* n = notaDaSessao()) {
        if (n->existe) {
            if (!n->arquivo.isOpen()) {
                n->arquivo.setFileName(ArquivoNotaAposVenda());
                n->arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
            }
            const QByteArray bytes = Codec::paraWin1252(linha) + "\r\n";
            ok = n->arquivo.isOpen() && n->arquivo.write(bytes) == bytes.size();
            if (ok) n->linhas << linha;
        }
    } else if (ExisteNotaAposVenda()) {
        ok = anexeLinhaNomeExato(ArquivoNotaAposVenda(), linha);
    }
    if (!ok)
        frmMain().SystemLog(QStringLiteral("Erro em disco ao registrar o passo \"") + QString::fromLatin1(passo) +
                            QStringLiteral("\" em ") + ArquivoNotaAposVenda());
    PassoFechamento(passo);
}

QString ChavesAutomacaoItens(const QVector<RegCupomProduto>& itens) {
    QString ids;
    for (const RegCupomProduto& i : itens)
        if (!i.leia<"CANCELADO">() && i.leia<"INDEXFIELD_PEMUAUT">() > 0)
            ids += DelimitadorCampos + QString::number(i.leia<"INDEXFIELD_PEMUAUT">()) + DelimitadorCampos;
    return ids;
}

bool LiquideAbastecimentosAposVenda(int32_t chave, const QVector<RegCupomProduto>& itens,
                                    const std::function<bool(int32_t)>& liquide) {
    if (!frmMain().Config.LeituraBombasAtiva || PassoAposVendaFeito(PassoAposVenda::Abastecimentos)) return true;
    bool ok = true;
    if (liquide) ok = liquide(chave);
    else if (liquidacaoAbastecimentos()) ok = liquidacaoAbastecimentos()(chave, ChavesAutomacaoItens(itens));
    if (ok) MarquePassoAposVenda(PassoAposVenda::Abastecimentos);
    return ok;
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

void RegistreIndicesEChequesAposVenda(const RegCupom& cupom, const DadosAposVenda& dados) {
    if (!PassoAposVendaFeito(PassoAposVenda::IndicesConsumo)) {
        GraveIndicesConsumo(cupom);
        MarquePassoAposVenda(PassoAposVenda::IndicesConsumo);
    }
    if (!PassoAposVendaFeito(PassoAposVenda::Cheques)) {
        if (!dados.cheques.isEmpty() && registroCheques()) registroCheques()(cupom.chave(), dados.cheques);
        MarquePassoAposVenda(PassoAposVenda::Cheques);
    }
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

void RegistreBaixaPreVendasAposVenda(const RegCupom& cupom, const DadosAposVenda& dados) {
    if (PassoAposVendaFeito(PassoAposVenda::PreVendas)) return;
    // A failed settlement was told and leaves the documents open: the manager settles them, the
    // recovery does not sell them again.
    if ((!dados.preVendas.isEmpty() || !dados.orcamentos.isEmpty()) && baixaPreVendas()) baixaPreVendas()(cupom, dados);
    PassoFechamento("pre-vendas baixadas");
    MarquePassoAposVenda(PassoAposVenda::PreVendas);
}

void RegistreAposVenda(const RegCupom& cupom, const QVector<RegCupomProduto>& itens) {
    const SessaoNotaAposVenda sessao;
    DadosAposVenda dados;
    LeiaNotaAposVenda(dados);
    if (!LiquideAbastecimentosAposVenda(cupom.chave(), itens)) SystemLogAviso(MensagemFalhaBaixaAbastecimentos);
    RegistreIndicesEChequesAposVenda(cupom, dados);
    RegistreCodigosCartaoAposVenda(cupom, dados);
    RegistreBaixaPreVendasAposVenda(cupom, dados);
    RegistreDadosAdicionaisAposVenda(cupom.chave(), dados);
}
