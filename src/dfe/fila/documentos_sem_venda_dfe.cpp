#include "dfe/fila/documentos_sem_venda_dfe.h"

#include "common/relogio.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/dfe_main.h"

#include <vector>

namespace {

const QString MarcaCancelamento = QStringLiteral(" (CANCELAMENTO)");

struct SemVendaDFe {
    int32_t id = 0, status = 0, modelo = 0, serie = 0, numero = 0, tipoEmissao = 0, ambiente = 0;
    int32_t cupom = 0, cupomTimeOut = 0;
    QString dono, chave, protocolo, estacao;
};

// Runs one changing statement in a transaction of its own: the rows changed, -1 on an error
// (a concurrent change of the same row among them).
int executeContando(Consulta& q, Transacao& t) {
    if (!t.ativa() && !t.inicie()) return -1;
    if (!q.execute()) {
        t.desfaca();
        return -1;
    }
    const int n = q.linhasAfetadas();
    q.feche();
    return t.confirme() ? n : -1;
}

// A document no station gave up on (no TIMEOUT_OWNER: a transmitter's time-out its consultation
// found authorised) is its sale's while that sale still waits for it, its coupon the temporary row
// of a closing (SERVER_FLUSH below zero): the closing takes it. Once that coupon is kept with
// another document or is gone, nobody will.
const char* const SemVendaEsperando =
    "(D.TIMEOUT_OWNER is not null or (coalesce(D.INDEXFIELD_CUPOM_MAIN, D.INDEXFIELD_CUPOM_MAIN_TIMEOUT) is not null "
    "and not exists (select 1 from CUPOM_MAIN K where K.INDEXFIELD = coalesce(D.INDEXFIELD_CUPOM_MAIN, "
    "D.INDEXFIELD_CUPOM_MAIN_TIMEOUT) and coalesce(K.SERVER_FLUSH, 0) < 0)))";
// The coupon keeps a document once it holds the document's number and is no longer the
// temporary row of a sale waiting for it (SERVER_FLUSH below zero).
const char* const SemVendaMantida =
    "not exists (select 1 from CUPOM_MAIN K where K.INDEXFIELD = coalesce(D.INDEXFIELD_CUPOM_MAIN, "
    "D.INDEXFIELD_CUPOM_MAIN_TIMEOUT) and K.NUMERO_COO = D.NUMERONF and coalesce(K.SERVER_FLUSH, 0) >= 0)";

// A cancellation row that ended in one of these was refused (or never answered, past its time
// limit); any other status of a row pointing to the document is one under way.
const char* const CancelamentoRecusado = "C.STATUS in (904, 909)";
// The cancellations of the DFE_MAIN row "D": the status of the one it points to, those under way
// and those refused.
QString colunasCancelamentos() {
    return QStringLiteral("(select C.STATUS from DFE_MAIN C where C.INDEXFIELD = D.INDEXFIELD_DFE_CANCELAMENTO) as FEITO, "
                          "(select count(*) from DFE_MAIN C where C.INDEXFIELD_DFE_CANCELAMENTO = D.INDEXFIELD and not ") +
           QLatin1String(CancelamentoRecusado) +
           QStringLiteral(") as ANDAMENTO, (select count(*) from DFE_MAIN C where C.INDEXFIELD_DFE_CANCELAMENTO = "
                          "D.INDEXFIELD and ") +
           QLatin1String(CancelamentoRecusado) + QStringLiteral(") as RECUSAS, D.INDEXFIELD_DFE_CANCELAMENTO as APONTADO");
}

CancelamentosDFe leiaCancelamentos(Consulta& q) {
    using S = CancelamentosDFe::Situacao;
    CancelamentosDFe c;
    const int feito = q.campo(QStringLiteral("FEITO")).inteiro();
    c.recusas = q.campo(QStringLiteral("RECUSAS")).inteiro();
    if (feito == StatusDFe::Cancelado || feito == StatusDFe::CanceladoTransmissor || feito == StatusDFe::CancelamentoContingencia)
        c.situacao = S::Feito;
    // Pointed to and not registered yet: the spooler is between its two writes.
    else if (q.campo(QStringLiteral("ANDAMENTO")).inteiro() > 0 || q.campo(QStringLiteral("APONTADO")).inteiro() > 0)
        c.situacao = S::EmAndamento;
    else c.situacao = c.recusas > 0 ? S::Recusado : S::Nenhum;
    return c;
}

bool selecione(const QString& spooler, std::vector<SemVendaDFe>& linhas) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    // An NF-e without any coupon is the server's own (the invoice replacing coupons): not a sale's.
    q->definaSQL(QStringLiteral(
                     "select D.INDEXFIELD, D.STATUS, D.MODELO, D.SERIE, D.NUMERONF, D.TP_EMIS, D.TP_AMB, D.INDEXFIELD_CUPOM_MAIN, "
                     "D.INDEXFIELD_CUPOM_MAIN_TIMEOUT, D.TIMEOUT_OWNER, D.CHAVE_ACESSO, D.PROTOCOLO_AUTORIZACAO, "
                     "D.SOLICITACAO_ESTACAO, ") + colunasCancelamentos() + QStringLiteral(" from DFE_MAIN D "
                     "where D.NOME_SPOOLER = :SPOOLER and D.STATUS in (1000, 1001, 1002) and ") +
                 QLatin1String(SemVendaEsperando) +
                 QStringLiteral(" and coalesce(D.INDEXFIELD_DFE_CANCELAMENTO, 0) = 0 "
                                "and (D.MODELO = 65 or (D.MODELO = 55 and coalesce(D.INDEXFIELD_CUPOM_MAIN, "
                                "D.INDEXFIELD_CUPOM_MAIN_TIMEOUT) is not null)) and ") +
                 QLatin1String(SemVendaMantida) + QStringLiteral(" order by D.INDEXFIELD"));
    q->parametro(QStringLiteral("SPOOLER"), spooler);
    if (!BD().FB_OpenQuery(*q)) {
        t->desfaca();
        return false;
    }
    for (; !q->eof(); q->proximo()) {
        if (!leiaCancelamentos(*q).podePedir()) continue;
        SemVendaDFe l;
        l.id = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
        l.status = q->campo(QStringLiteral("STATUS")).inteiro();
        l.modelo = q->campo(QStringLiteral("MODELO")).inteiro();
        l.serie = q->campo(QStringLiteral("SERIE")).inteiro();
        l.numero = q->campo(QStringLiteral("NUMERONF")).inteiro();
        l.tipoEmissao = q->campo(QStringLiteral("TP_EMIS")).inteiro();
        l.ambiente = q->campo(QStringLiteral("TP_AMB")).inteiro();
        l.cupom = q->campo(QStringLiteral("INDEXFIELD_CUPOM_MAIN")).inteiro();
        l.cupomTimeOut = q->campo(QStringLiteral("INDEXFIELD_CUPOM_MAIN_TIMEOUT")).inteiro();
        l.dono = q->campo(QStringLiteral("TIMEOUT_OWNER")).texto();
        l.chave = q->campo(QStringLiteral("CHAVE_ACESSO")).texto().trimmed();
        l.protocolo = q->campo(QStringLiteral("PROTOCOLO_AUTORIZACAO")).texto().trimmed();
        l.estacao = q->campo(QStringLiteral("SOLICITACAO_ESTACAO")).texto();
        linhas.push_back(l);
    }
    q->feche();
    t->confirme();
    return true;
}

// The document taken for its cancellation: its TIMEOUT_OWNER moves only from the value read, and
// one without it only while no sale waits for it or keeps it (a closing taking it at the same
// moment changes the same row: one of the two fails).
bool tomeParaCancelamento(const SemVendaDFe& l, const QString& dono) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (l.dono.isEmpty())
        q->definaSQL(QStringLiteral("update DFE_MAIN D set TIMEOUT_OWNER = :NOVO where D.INDEXFIELD = :ID and "
                                    "D.TIMEOUT_OWNER is null and D.STATUS in (1000, 1001, 1002) and ") +
                     QLatin1String(SemVendaEsperando) + QStringLiteral(" and ") + QLatin1String(SemVendaMantida));
    else
        q->definaSQL(QStringLiteral("update DFE_MAIN set TIMEOUT_OWNER = :NOVO where INDEXFIELD = :ID and TIMEOUT_OWNER = :LIDO "
                                    "and STATUS in (1000, 1001, 1002)"));
    q->parametro(QStringLiteral("NOVO"), DFe_DonoParaCancelamento(dono));
    q->parametro(QStringLiteral("ID"), l.id);
    if (!l.dono.isEmpty()) q->parametro(QStringLiteral("LIDO"), l.dono);
    return executeContando(*q, *t) == 1;
}

// The cancellation row, as a station's cancellation request makes it.
bool enfileireCancelamento(const SemVendaDFe& l, const QString& spooler) {
    const int32_t id = BD().FB_ProximoGenIDServidor(QStringLiteral("DFE_MAIN_G1"));
    if (id <= 0) return false;
    const int tipo = DFe_TipoDoModelo(l.modelo) == TipoDFe::NFe ? TipoDFe::CancelamentoNFe : TipoDFe::CancelamentoNFCe;
    // Off-line and not yet sent: the cancellation waits for the contingency send.
    const int status = l.tipoEmissao == 9 && l.status == StatusDFe::EmitidoContingencia ? StatusDFe::CancelamentoContingencia
                                                                                        : StatusDFe::Pendente;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral(
        "insert into DFE_MAIN (INDEXFIELD, INDEXFIELD_CUPOM_MAIN, INDEXFIELD_CUPOM_MAIN_TIMEOUT, INDEXFIELD_DFE_CANCELAMENTO, "
        "MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, SOLICITACAO_ESTACAO, SOLICITACAO_DATAHORA, TP_AMB, TP_EMIS, "
        "XML_PEDIDO, CHAVE_ACESSO, PROTOCOLO_AUTORIZACAO, SYNC_NOTA_SEGURA) values (:ID, :CUPOM, :CUPOM_TIMEOUT, :DOCUMENTO, "
        ":MODELO, :SERIE, :NUMERONF, :STATUS, :SPOOLER, :ESTACAO, :AGORA, :TP_AMB, :TP_EMIS, :JUSTIFICATIVA, :CHAVE, "
        ":PROTOCOLO, :AGORA2)"));
    const QDateTime agora = relogio().agora();
    q->parametro(QStringLiteral("ID"), id);
    q->parametro(QStringLiteral("CUPOM"), l.cupom > 0 ? ValorSQL(l.cupom) : ValorSQL());
    q->parametro(QStringLiteral("CUPOM_TIMEOUT"), l.cupomTimeOut > 0 ? ValorSQL(l.cupomTimeOut) : ValorSQL());
    q->parametro(QStringLiteral("DOCUMENTO"), l.id);
    q->parametro(QStringLiteral("MODELO"), DFe_ModeloDoTipo(tipo));
    q->parametro(QStringLiteral("SERIE"), l.serie);
    q->parametro(QStringLiteral("NUMERONF"), l.numero);
    q->parametro(QStringLiteral("STATUS"), status);
    q->parametro(QStringLiteral("SPOOLER"), spooler);
    q->parametro(QStringLiteral("ESTACAO"), l.estacao);
    q->parametro(QStringLiteral("AGORA"), agora);
    q->parametro(QStringLiteral("TP_AMB"), l.ambiente);
    q->parametro(QStringLiteral("TP_EMIS"), l.tipoEmissao);
    q->parametro(QStringLiteral("JUSTIFICATIVA"), DFe_BytesXML(QString::fromLatin1(JustificativaDocumentoSemVenda)));
    q->parametro(QStringLiteral("CHAVE"), l.chave);
    q->parametro(QStringLiteral("PROTOCOLO"), l.protocolo);
    q->parametro(QStringLiteral("AGORA2"), agora);
    if (executeContando(*q, *t) != 1) return false;
    DFe_GraveLogDebug(l.id, QStringLiteral("(DFe_CanceleDocumentosSemVenda) [PDV] documento autorizado sem venda: "
                                           "cancelamento ID %1 enfileirado (spooler %2)")
                                .arg(id)
                                .arg(spooler));
    DFe_GraveLogStatus(id, QStringLiteral("(DFe_CanceleDocumentosSemVenda) STATUS = %1, documento %2").arg(status).arg(l.id));
    return true;
}

}  // namespace

QString DFe_DonoParaCancelamento(const QString& dono) { return dono.left(100 - MarcaCancelamento.size()) + MarcaCancelamento; }

bool DFe_DonoMarcadoParaCancelamento(const QString& timeoutOwner) { return timeoutOwner.endsWith(MarcaCancelamento); }

CancelamentosDFe DFe_SituacaoCancelamentos(int32_t id) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select ") + colunasCancelamentos() + QStringLiteral(" from DFE_MAIN D where D.INDEXFIELD = :ID"));
    q->parametro(QStringLiteral("ID"), id);
    CancelamentosDFe c;
    c.situacao = CancelamentosDFe::Situacao::Erro;
    if (!BD().FB_OpenQuery(*q)) {
        t->desfaca();
        return c;
    }
    if (!q->eof()) c = leiaCancelamentos(*q);
    q->feche();
    t->confirme();
    return c;
}

int DFe_CanceleDocumentosSemVenda(const QString& spooler, const QString& dono) {
    std::vector<SemVendaDFe> linhas;
    if (!selecione(spooler, linhas)) return 0;
    int n = 0;
    for (const SemVendaDFe& l : linhas) {
        // Taken already (a cancellation that failed, or one whose insert failed) or take it now.
        if (!DFe_DonoMarcadoParaCancelamento(l.dono) && !tomeParaCancelamento(l, dono)) continue;
        if (enfileireCancelamento(l, spooler)) ++n;
    }
    return n;
}
