#include "venda/documento_deixado_dfe.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "coupon/cupom_sql.h"
#include "coupon/fechamento_cupom.h"
#include "coupon/opn.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/espera_dfe.h"
#include "dfe/fila/venda_dfe.h"
#include "venda/nfe_venda.h"

namespace {

using Situacao = DocumentoDeixadoDFe::Situacao;

// The last SAT or NF-e request of this terminal's temporary coupons (the sale's document waiting
// to be taken); false when the query failed.
bool leiaPedidoDaVenda(DocumentoDeixadoDFe& d, int& status) {
    const EstadoMain& m = frmMain();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral(
        "select first 1 D.INDEXFIELD, D.MODELO, D.STATUS, D.NUMERONF, D.CHAVE_ACESSO, K.INDEXFIELD as CUPOM, K.TOTAL "
        "from DFE_MAIN D join CUPOM_MAIN K on K.INDEXFIELD = D.INDEXFIELD_CUPOM_MAIN "
        "where K.SERVER_FLUSH = :S and K.NUMERO_COO = -1 and K.CANCELADO <> '?' and D.MODELO in (:SAT, :NFE) "
        "order by D.INDEXFIELD desc"));
    q->parametro(QStringLiteral("S"), -m.NumeroPDV);
    q->parametro(QStringLiteral("SAT"), DFe_ModeloDoTipo(TipoDFe::SAT));
    q->parametro(QStringLiteral("NFE"), DFe_ModeloDoTipo(TipoDFe::NFe));
    if (!BD().FB_OpenQuery(*q)) return false;
    if (!q->eof()) {
        d.id = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
        d.tipo = DFe_TipoDoModelo(q->campo(QStringLiteral("MODELO")).inteiro());
        status = q->campo(QStringLiteral("STATUS")).inteiro();
        d.numero = q->campo(QStringLiteral("NUMERONF")).inteiro();
        d.chave = q->campo(QStringLiteral("CHAVE_ACESSO")).texto().trimmed();
        d.cupom = q->campo(QStringLiteral("CUPOM")).inteiro();
        d.total = q->campo(QStringLiteral("TOTAL")).valor();
    }
    q->feche();
    t->confirme();
    return true;
}

}  // namespace

QString NomeDocumentoDeixadoDFe(const DocumentoDeixadoDFe& d) {
    return (d.tipo == TipoDFe::SAT ? QStringLiteral("CF-e SAT ") : QStringLiteral("NF-e ")) + QString::number(d.numero);
}

DocumentoDeixadoDFe AssumaDocumentoDeixadoDFe() {
    DocumentoDeixadoDFe d;
    const EstadoMain& m = frmMain();
    if (!m.ModoDFe() || !m.BDServerConectado) return d;
    RegCupom aberto;
    QVector<RegCupomProduto> itens;
    switch (OPN_LeiaDocumentoAberto(aberto, itens)) {
    case LeituraDocumentoAberto::Nenhum: return d;
    case LeituraDocumentoAberto::Erro: d.situacao = Situacao::Erro; return d;
    case LeituraDocumentoAberto::Encontrado: break;
    }
    // Taken already (the till died after it): the recovery stores the sale under it.
    if (DocumentoEletronicoEmitidoSemGravar(aberto) && ReturnChaveDocumentoEletronicoEmitido(aberto) != 0) return d;
    int status = 0;
    if (!leiaPedidoDaVenda(d, status)) {
        d.situacao = Situacao::Erro;
        return d;
    }
    if (d.id <= 0) return d;
    switch (status) {
    case StatusDFe::Emitido:
    case StatusDFe::EmitidoContingencia:
    case StatusDFe::ContingenciaTransmitido: break;
    case StatusDFe::Pendente:
    case StatusDFe::EmProcessamento:
    case StatusDFe::Emitindo:
    case StatusDFe::TimeOut:
        // The spooler has not settled it yet: the SAT's last session or the authority (by the
        // document's key) is still to be asked.
        d.situacao = Situacao::Pendente;
        return d;
    default: return d;  // refused, denied or cancelled: no document sold the sale
    }
    LeituraEsperaDFe l;
    if (!DFe_LeiaRetornoEstacao(d.id, l)) {
        d.situacao = Situacao::Erro;
        return d;
    }
    if (l.numero > 0) d.numero = l.numero;
    if (!l.chave.trimmed().isEmpty()) d.chave = l.chave.trimmed();
    d.xml = l.xmlRetorno;
    if (d.numero <= 0) {
        d.situacao = Situacao::Pendente;
        return d;
    }
    DocumentoDaVendaDFe documento;
    documento.emitido = true;
    documento.id = d.id;
    documento.status = status;
    documento.numero = d.numero;
    documento.chave = d.chave;
    documento.xml = d.xml;
    // The open header names the document first, then the temporary coupon takes its number: a
    // till that dies between the two finds the header named and the coupon still waiting, and
    // comes here again.
    aberto.grave<"NUMERO_COO">(d.numero);
    aberto.grave<"DATA">(ReturnDataAtual());
    aberto.grave<"HORA">(ReturnHoraAtual().left(5));
    if (!GraveCabecalhoAberto(aberto, ContextoCupomSQL()) || !DFe_ConfirmeDocumentoDaVenda(d.cupom, documento)) {
        d.situacao = Situacao::Erro;
        return d;
    }
    if (d.tipo == TipoDFe::NFe) GuardeNFeDaVenda(d.cupom, d.numero, d.chave, d.xml);
    d.situacao = Situacao::Assumido;
    return d;
}

void ImprimaDocumentoDeixadoDFe(const DocumentoDeixadoDFe& d) {
    if (d.situacao != Situacao::Assumido) return;
    if (d.tipo == TipoDFe::NFe) {
        GereDANFENFeDaVenda(d.chave, d.xml);
        return;
    }
    DocumentoDaVendaDFe documento;
    documento.emitido = true;
    documento.id = d.id;
    documento.numero = d.numero;
    DFe_ImprimaDocumentoDaVenda(documento);
}
