#include "venda/documento_deixado_dfe.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/abertura_cupom.h"
#include "coupon/cupom_sql.h"
#include "coupon/fechamento_cupom.h"
#include "coupon/opn.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/documentos_sem_venda_dfe.h"
#include "dfe/fila/espera_dfe.h"
#include "dfe/fila/venda_dfe.h"
#include "venda/nfe_venda.h"
#include "venda/recuperacao_venda.h"

#include <QVector>

namespace {

using Situacao = DocumentoDeixadoDFe::Situacao;

// The SAT, NF-e or NFC-e requests of this terminal's temporary coupons, last first (the sale's document
// waiting to be taken); only the issued ones not cancelled yet when `soEmitidos`. False when the
// query failed.
bool leiaPedidosDaVenda(QVector<DocumentoDeixadoDFe>& pedidos, QVector<int>& status, bool soEmitidos) {
    const EstadoMain& m = frmMain();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral(
                     "select D.INDEXFIELD, D.MODELO, D.STATUS, D.NUMERONF, D.CHAVE_ACESSO, K.INDEXFIELD as CUPOM, K.TOTAL "
                     "from DFE_MAIN D join CUPOM_MAIN K on K.INDEXFIELD = D.INDEXFIELD_CUPOM_MAIN "
                     "where K.SERVER_FLUSH = :S and K.NUMERO_COO = -1 and K.CANCELADO <> '?' and D.MODELO in (:SAT, :NFE, :NFCE) ") +
                 (soEmitidos ? QStringLiteral("and D.STATUS in (1000, 1001, 1002) and coalesce(D.INDEXFIELD_DFE_CANCELAMENTO, 0) = 0 ")
                             : QString()) +
                 QStringLiteral("order by D.INDEXFIELD desc"));
    q->parametro(QStringLiteral("S"), -m.NumeroPDV);
    q->parametro(QStringLiteral("SAT"), DFe_ModeloDoTipo(TipoDFe::SAT));
    q->parametro(QStringLiteral("NFE"), DFe_ModeloDoTipo(TipoDFe::NFe));
    q->parametro(QStringLiteral("NFCE"), DFe_ModeloDoTipo(TipoDFe::NFCe));
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        DocumentoDeixadoDFe d;
        d.id = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
        d.tipo = DFe_TipoDoModelo(q->campo(QStringLiteral("MODELO")).inteiro());
        d.numero = q->campo(QStringLiteral("NUMERONF")).inteiro();
        d.chave = q->campo(QStringLiteral("CHAVE_ACESSO")).texto().trimmed();
        d.cupom = q->campo(QStringLiteral("CUPOM")).inteiro();
        d.total = q->campo(QStringLiteral("TOTAL")).valor();
        pedidos << d;
        status << q->campo(QStringLiteral("STATUS")).inteiro();
    }
    q->feche();
    t->confirme();
    return true;
}

QString artigo(const DocumentoDeixadoDFe& d) { return d.tipo == TipoDFe::SAT ? QStringLiteral("O ") : QStringLiteral("A "); }
QString onde(const DocumentoDeixadoDFe& d) { return d.tipo == TipoDFe::SAT ? QStringLiteral("SAT") : QStringLiteral("SEFAZ"); }

// The issued document cancelled where it was issued, once: a cancellation done already is taken as
// it is, one under way is waited for at the next entry, otherwise it is asked for now (again after
// a refusal, a few times). Cancelado, Pendente (with its notice), Recusado (refused for good: the
// document stays valid) or Erro.
Situacao canceleNaOrigem(DocumentoDeixadoDFe& d) {
    CancelamentosDFe c = DFe_SituacaoCancelamentos(d.id);
    if (c.podePedir()) {
        if (DFe_CanceleDocumentoEmitido(d.id, d.tipo, QString::fromLatin1(JustificativaDocumentoDeixado)))
            c.situacao = CancelamentosDFe::Situacao::Feito;
        else c = DFe_SituacaoCancelamentos(d.id);
    }
    d.recusas = c.recusas;
    switch (c.situacao) {
    case CancelamentosDFe::Situacao::Feito: return Situacao::Cancelado;
    case CancelamentosDFe::Situacao::Erro: return Situacao::Erro;
    default: break;
    }
    if (c.desistiu()) return Situacao::Recusado;
    d.aviso = QStringLiteral("RECUPERANDO CUPOM: O cancelamento ") + (d.tipo == TipoDFe::SAT ? QStringLiteral("do ") : QStringLiteral("da ")) +
              NomeDocumentoDeixadoDFe(d) + QStringLiteral(" emitid") + (d.tipo == TipoDFe::SAT ? QStringLiteral("o") : QStringLiteral("a")) +
              QStringLiteral(" para a venda deixada aberta não foi confirmado ") +
              (d.tipo == TipoDFe::SAT ? QStringLiteral("pelo SAT") : QStringLiteral("pela SEFAZ")) +
              QStringLiteral("! Ele será verificado na próxima entrada em vendas.");
    return Situacao::Pendente;
}

// Issued documents of temporary coupons whose sale is no longer open: each cancelled where it was
// issued; any not cancelled keeps the coupons for the next entry.
DocumentoDeixadoDFe canceleSemVenda() {
    DocumentoDeixadoDFe r;
    QVector<DocumentoDeixadoDFe> pedidos;
    QVector<int> status;
    if (!leiaPedidosDaVenda(pedidos, status, true)) {
        r.situacao = Situacao::Erro;
        return r;
    }
    // One still pending (or unread) keeps the coupons; of the others, the one refused for good is
    // the one the operator must hear of.
    const auto peso = [](Situacao s) {
        return s == Situacao::Pendente || s == Situacao::Erro ? 3 : s == Situacao::Recusado ? 2 : s == Situacao::Cancelado ? 1 : 0;
    };
    for (DocumentoDeixadoDFe d : pedidos) {
        d.semVenda = true;
        d.situacao = canceleNaOrigem(d);
        frmMain().SystemLog(QStringLiteral("RECUPERANDO CUPOM: documento ") + NomeDocumentoDeixadoDFe(d) +
                            QStringLiteral(" de uma venda que não está mais aberta: ") +
                            (d.situacao == Situacao::Cancelado  ? QStringLiteral("cancelado")
                             : d.situacao == Situacao::Recusado ? QStringLiteral("cancelamento recusado %1 vezes, documento "
                                                                                 "mantido válido").arg(d.recusas)
                                                                : QStringLiteral("cancelamento pendente")));
        if (peso(d.situacao) >= peso(r.situacao)) r = d;
    }
    return r;
}

}  // namespace

QString NomeDocumentoDeixadoDFe(const DocumentoDeixadoDFe& d) {
    const QString nome = d.tipo == TipoDFe::SAT    ? QStringLiteral("CF-e SAT ")
                         : d.tipo == TipoDFe::NFCe ? QStringLiteral("NFC-e ")
                                                   : QStringLiteral("NF-e ");
    return nome + QString::number(d.numero);
}

QString AvisoDocumentoDeixadoGravado(const DocumentoDeixadoDFe& d) {
    if (d.cancelamentoRecusado) return AvisoDocumentoDeixadoRecusado(d);
    const bool sat = d.tipo == TipoDFe::SAT;
    return QStringLiteral("ATENÇÃO\r\r") + artigo(d) + NomeDocumentoDeixadoDFe(d) + QStringLiteral(" emitid") +
           (sat ? QStringLiteral("o") : QStringLiteral("a")) + QStringLiteral(" para a venda deixada aberta foi ") +
           (sat ? QStringLiteral("GRAVADO") : QStringLiteral("GRAVADA")) + QStringLiteral(" na recuperação (R$ ") +
           ValorToTextoMilhar(2, d.total) + QStringLiteral(").");
}

QString AvisoDocumentoDeixadoCancelado(const DocumentoDeixadoDFe& d) {
    const bool sat = d.tipo == TipoDFe::SAT;
    if (d.semVenda)
        return QStringLiteral("ATENÇÃO\r\r") + artigo(d) + NomeDocumentoDeixadoDFe(d) +
               QStringLiteral(", emitid") + (sat ? QStringLiteral("o") : QStringLiteral("a")) +
               QStringLiteral(" para uma venda que não está mais aberta, foi ") +
               (sat ? QStringLiteral("CANCELADO no ") : QStringLiteral("CANCELADA na ")) + onde(d) +
               QStringLiteral(" na recuperação.");
    return QStringLiteral("ATENÇÃO\r\r") + artigo(d) + NomeDocumentoDeixadoDFe(d) + QStringLiteral(" emitid") +
           (sat ? QStringLiteral("o") : QStringLiteral("a")) + QStringLiteral(" para a venda deixada aberta foi ") +
           (sat ? QStringLiteral("CANCELADO no ") : QStringLiteral("CANCELADA na ")) + onde(d) +
           QStringLiteral(" na recuperação (R$ ") + ValorToTextoMilhar(2, d.total) +
           QStringLiteral(").\rInforme o motivo do cancelamento.");
}

QString AvisoDocumentoDeixadoRecusado(const DocumentoDeixadoDFe& d) {
    const bool sat = d.tipo == TipoDFe::SAT;
    const QString inicio = QStringLiteral("ATENÇÃO\r\rO cancelamento ") + (sat ? QStringLiteral("do ") : QStringLiteral("da ")) +
                           NomeDocumentoDeixadoDFe(d) + QStringLiteral(", emitid") + (sat ? QStringLiteral("o") : QStringLiteral("a")) +
                           (d.semVenda ? QStringLiteral(" para uma venda que não está mais aberta, foi RECUSADO ")
                                       : QStringLiteral(" para a venda deixada aberta, foi RECUSADO ")) +
                           (sat ? QStringLiteral("pelo SAT ") : QStringLiteral("pela SEFAZ ")) + QString::number(d.recusas) +
                           QStringLiteral(" vezes.\r");
    if (d.semVenda)
        return inicio + (sat ? QStringLiteral("Ele continua VÁLIDO") : QStringLiteral("Ela continua VÁLIDA")) +
               QStringLiteral(" e não será mais cancelad") + (sat ? QStringLiteral("o") : QStringLiteral("a")) +
               QStringLiteral(" automaticamente: informe o gerente.");
    return inicio + QStringLiteral("A venda foi GRAVADA com ") + (sat ? QStringLiteral("ele") : QStringLiteral("ela")) +
           QStringLiteral(" na recuperação (R$ ") + ValorToTextoMilhar(2, d.total) + QStringLiteral("): informe o gerente.");
}

DocumentoDeixadoDFe AssumaDocumentoDeixadoDFe() {
    DocumentoDeixadoDFe d;
    const EstadoMain& m = frmMain();
    if (!m.ModoDFe() || !m.BDServerConectado) return d;
    RegCupom aberto;
    QVector<RegCupomProduto> itens;
    switch (OPN_LeiaDocumentoAberto(aberto, itens)) {
    case LeituraDocumentoAberto::Nenhum: return canceleSemVenda();
    case LeituraDocumentoAberto::Erro: d.situacao = Situacao::Erro; return d;
    case LeituraDocumentoAberto::Encontrado: break;
    }
    // Taken already (the till died after it): the recovery stores the sale under it.
    if (DocumentoEletronicoEmitidoSemGravar(aberto) && ReturnChaveDocumentoEletronicoEmitido(aberto) != 0) return d;
    QVector<DocumentoDeixadoDFe> pedidos;
    QVector<int> estados;
    if (!leiaPedidosDaVenda(pedidos, estados, false)) {
        d.situacao = Situacao::Erro;
        return d;
    }
    if (pedidos.isEmpty()) return d;
    d = pedidos.first();
    const int status = estados.first();
    switch (status) {
    case StatusDFe::Emitido:
    case StatusDFe::EmitidoContingencia:
    case StatusDFe::ContingenciaTransmitido: break;
    case StatusDFe::Pendente:
        // An NFC-e the spooler has not taken yet is withdrawn by the unconfirmed-issue mark (it is
        // never sent), and the sale ends without a document.
        if (d.tipo == TipoDFe::NFCe) return DocumentoDeixadoDFe();
        [[fallthrough]];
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
    // A sale the station does not let be finished, or one being cancelled, cannot keep it: the
    // document is cancelled where it was issued, and only then does the header say so (under the
    // document's number), so that the recovery stores the sale cancelled. One cancelled before
    // (the till died after) is not asked for again.
    const CancelamentosDFe cancelamento = DFe_SituacaoCancelamentos(d.id);
    if (cancelamento.situacao == CancelamentosDFe::Situacao::Erro) {
        d.situacao = Situacao::Erro;
        return d;
    }
    if (cancelamento.situacao != CancelamentosDFe::Situacao::Nenhum || !FinalizarCupomRecuperado() ||
        aberto.leia<"CANCELADO">()) {
        d.situacao = canceleNaOrigem(d);
        if (d.situacao == Situacao::Cancelado) {
            aberto.grave<"NUMERO_COO">(d.numero);
            aberto.grave<"CANCELADO">(true);
            if (!GraveCabecalhoAberto(aberto, ContextoCupomSQL())) d.situacao = Situacao::Erro;
            return d;
        }
        if (d.situacao != Situacao::Recusado) return d;
        // Refused for good, the document stays valid where it was issued: it is the sale's, which
        // is stored under it (never booked cancelled, never lost), even one being cancelled.
        d.cancelamentoRecusado = true;
        aberto.grave<"CANCELADO">(false);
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
    DateCupomAgora(aberto);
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
