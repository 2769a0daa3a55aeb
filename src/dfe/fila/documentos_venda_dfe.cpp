#include "dfe/fila/documentos_venda_dfe.h"

#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/documentos_sem_venda_dfe.h"

bool DFe_StatusEmitidoParaVenda(int status) {
    return status == StatusDFe::Emitido || status == StatusDFe::EmitidoContingencia ||
           status == StatusDFe::ContingenciaTransmitido;
}

SituacaoAnteriorVendaDFe DFe_SituacaoAnteriorDaVenda(int32_t cupom, int tipo, int32_t excetoId,
                                                     DocumentoAnteriorVendaDFe& documento) {
    documento = DocumentoAnteriorVendaDFe{};
    if (cupom <= 0 || (tipo != TipoDFe::NFe && tipo != TipoDFe::NFCe)) return SituacaoAnteriorVendaDFe::Nenhum;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    // A document moved to the coupon's time-out copy is still the same sale's. An issued one is the
    // sale's whoever marked it: given up by its station (TIMEOUT_OWNER) or found issued by the
    // consultation of a transmitter's time-out (none).
    q->definaSQL(QStringLiteral(
        "select D.INDEXFIELD, D.STATUS, D.NUMERONF, D.TP_EMIS, D.TIMEOUT_OWNER, D.CHAVE_ACESSO from DFE_MAIN D "
        "where (D.INDEXFIELD_CUPOM_MAIN = :CUPOM or D.INDEXFIELD_CUPOM_MAIN_TIMEOUT = :CUPOM) and D.MODELO = :MODELO "
        "and D.INDEXFIELD <> :EXCETO "
        "and ((D.STATUS in (10, 11, 901) and D.NUMERONF > 0) "
        "  or (D.STATUS in (1000, 1001, 1002) and not exists (select 1 from "
        "DFE_MAIN C where C.INDEXFIELD_DFE_CANCELAMENTO = D.INDEXFIELD and C.MODELO = :MODELO_CANCELAMENTO "
        "and C.STATUS not in (904, 909)))) "
        "order by D.INDEXFIELD"));
    q->parametro(QStringLiteral("CUPOM"), cupom);
    q->parametro(QStringLiteral("MODELO"), DFe_ModeloDoTipo(tipo));
    q->parametro(QStringLiteral("MODELO_CANCELAMENTO"),
                 DFe_ModeloDoTipo(tipo == TipoDFe::NFe ? TipoDFe::CancelamentoNFe : TipoDFe::CancelamentoNFCe));
    q->parametro(QStringLiteral("EXCETO"), excetoId);
    if (!BD().FB_OpenQuery(*q)) {
        t->desfaca();
        return SituacaoAnteriorVendaDFe::Erro;
    }
    SituacaoAnteriorVendaDFe situacao = SituacaoAnteriorVendaDFe::Nenhum;
    for (; !q->eof(); q->proximo()) {
        DocumentoAnteriorVendaDFe d;
        d.id = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
        d.status = q->campo(QStringLiteral("STATUS")).inteiro();
        d.numero = q->campo(QStringLiteral("NUMERONF")).inteiro();
        d.tipoEmissao = q->campo(QStringLiteral("TP_EMIS")).inteiro();
        d.dono = q->campo(QStringLiteral("TIMEOUT_OWNER")).texto();
        d.chave = q->campo(QStringLiteral("CHAVE_ACESSO")).texto().trimmed();
        if (DFe_StatusEmitidoParaVenda(d.status)) {
            // One the spooler already took for its cancellation is no longer the sale's to take.
            if (DFe_DonoMarcadoParaCancelamento(d.dono)) continue;
            documento = d;
            situacao = SituacaoAnteriorVendaDFe::Autorizado;
            break;
        }
        if (situacao == SituacaoAnteriorVendaDFe::Nenhum) {
            documento = d;
            situacao = SituacaoAnteriorVendaDFe::Desconhecido;
        }
    }
    q->feche();
    t->confirme();
    return situacao;
}

bool DFe_AssumaDocumentoDaVenda(const DocumentoAnteriorVendaDFe& documento, int32_t cupom) {
    if (documento.id <= 0 || cupom <= 0 || DFe_DonoMarcadoParaCancelamento(documento.dono)) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    // The row is written even when nothing in it changes (no TIMEOUT_OWNER, the same coupon): a
    // spooler taking it at the same moment then fails on it.
    q->definaSQL(QStringLiteral("update DFE_MAIN D set TIMEOUT_OWNER = null, INDEXFIELD_CUPOM_MAIN = :CUPOM "
                                "where D.INDEXFIELD = :ID and D.STATUS in (1000, 1001, 1002) and ") +
                 (documento.dono.isEmpty() ? QStringLiteral("D.TIMEOUT_OWNER is null ") : QStringLiteral("D.TIMEOUT_OWNER = :DONO ")) +
                 QStringLiteral("and not exists (select 1 from DFE_MAIN C where C.INDEXFIELD_DFE_CANCELAMENTO = D.INDEXFIELD "
                                "and C.STATUS not in (904, 909))"));
    q->parametro(QStringLiteral("CUPOM"), cupom);
    q->parametro(QStringLiteral("ID"), documento.id);
    if (!documento.dono.isEmpty()) q->parametro(QStringLiteral("DONO"), documento.dono);
    if (!t->ativa() && !t->inicie()) return false;
    // Another transaction changing the row at the same moment makes this one fail: not taken.
    if (!q->execute()) {
        t->desfaca();
        return false;
    }
    const int n = q->linhasAfetadas();
    q->feche();
    if (!t->confirme() || n != 1) return false;
    DFe_GraveLogDebug(documento.id, QStringLiteral("(DFe_AssumaDocumentoDaVenda) documento assumido pela venda do cupom ") +
                                        QString::number(cupom));
    return true;
}
