#include "partners/cashback/tabelas_beblue.h"

#include "common/calendario.h"
#include "data/bd.h"

namespace {

bool servidor() { return BD().FB_ConexaoSERVERAtiva(true); }

TransacaoBeBlue leiaLinha(const Consulta& q) {
    TransacaoBeBlue t;
    t.indexField = q.campo(QStringLiteral("INDEXFIELD")).inteiro();
    t.cupomMainId = q.campo(QStringLiteral("CUPOMMAIN_ID")).inteiro();
    t.saleId = q.campo(QStringLiteral("SALE_ID")).texto().trimmed();
    t.status = q.campo(QStringLiteral("STATUS")).texto().trimmed();
    t.nsu = q.campo(QStringLiteral("NSU")).texto().trimmed();
    t.statusPemu = q.campo(QStringLiteral("STATUS_PEMU")).inteiro();
    t.tipoOperacao = q.campo(QStringLiteral("TIPO_OPERACAO")).inteiro();
    t.criadoEm = q.campo(QStringLiteral("DATAHORA_CRIACAO")).inteiro64();
    return t;
}

const QString ColunasMain =
    QStringLiteral("INDEXFIELD, CUPOMMAIN_ID, SALE_ID, STATUS, NSU, STATUS_PEMU, TIPO_OPERACAO, DATAHORA_CRIACAO");

}  // namespace

QString StatusDoStatusPemu(int32_t statusPemu) {
    switch (statusPemu) {
    case StatusPemuPendente: return QStringLiteral("PENDING");
    case StatusPemuRegistrada: return QStringLiteral("FINALIZED");
    default: return QStringLiteral("CANCELLED");
    }
}

std::optional<TransacaoBeBlue> LeiaTransacaoPendenteBeBlue(int32_t chaveDocumento, int32_t statusPemu) {
    if (!servidor()) return std::nullopt;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select first 1 ") + ColunasMain +
                 QStringLiteral(" from BEBLUE_TRANSACOES_MAIN where CUPOMMAIN_ID = :CUPOMMAIN_ID and "
                                "STATUS_PEMU = :STATUS_PEMU order by INDEXFIELD"));
    q->parametro("CUPOMMAIN_ID", chaveDocumento);
    q->parametro("STATUS_PEMU", statusPemu);
    if (!q->abra() || q->eof()) return std::nullopt;
    return leiaLinha(*q);
}

std::optional<TransacaoBeBlue> LeiaTransacaoCupomBeBlue(int32_t chaveCupom) {
    if (chaveCupom <= 0 || !servidor()) return std::nullopt;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select first 1 ") + ColunasMain +
                 QStringLiteral(" from BEBLUE_TRANSACOES_MAIN where CUPOMMAIN_ID = :CUPOMMAIN_ID and STATUS_PEMU in (0, 1) "
                                "order by INDEXFIELD desc"));
    q->parametro("CUPOMMAIN_ID", chaveCupom);
    if (!q->abra() || q->eof()) return std::nullopt;
    return leiaLinha(*q);
}

std::optional<QList<TransacaoBeBlue>> LeiaTransacoesPendentesBeBlue() {
    if (!servidor()) return std::nullopt;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select ") + ColunasMain +
                 QStringLiteral(" from BEBLUE_TRANSACOES_MAIN where STATUS_PEMU = 0 and TIPO_OPERACAO in (0, 9) "
                                "order by INDEXFIELD"));
    if (!q->abra()) return std::nullopt;
    QList<TransacaoBeBlue> r;
    for (; !q->eof(); q->proximo()) r << leiaLinha(*q);
    return r;
}

int32_t GraveTransacaoBeBlue(int32_t chaveDocumento, const QString& saleId, int32_t tipoOperacao, int32_t statusPemu,
                             const QString& nsu, TransacaoBeBlue* dono) {
    if (saleId.trimmed().isEmpty() || !servidor()) return 0;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!t->inicie()) return 0;
    q->definaSQL(QStringLiteral("select ") + ColunasMain + QStringLiteral(" from BEBLUE_TRANSACOES_MAIN where SALE_ID = :SALE_ID"));
    q->parametro("SALE_ID", saleId.left(50));
    if (!q->abra()) {
        t->desfaca();
        return 0;
    }
    if (!q->eof()) {
        if (dono) *dono = leiaLinha(*q);
        t->desfaca();
        return SaleIdDeOutraVendaBeBlue;
    }
    q->feche();
    // Stamped on the database server's clock, the one every till ages it by.
    QString data, hora;
    if (!BD().FB_LerDataHoraServidor(*q, data, hora)) {
        t->desfaca();
        return 0;
    }
    q->feche();
    const int64_t criadoEm = DataHoraToSegundos(data, hora).parteInteira();
    const int32_t chave = BD().FB_ProximoGenID(*q, QStringLiteral("BEBLUE_TRANSACOES_MAIN_G1"));
    if (chave <= 0) {
        t->desfaca();
        return 0;
    }
    q->definaSQL(QStringLiteral("insert into BEBLUE_TRANSACOES_MAIN (INDEXFIELD, DATAHORA_CRIACAO, CUPOMMAIN_ID, "
                                "SALE_ID, TIPO_OPERACAO, STATUS, NSU, STATUS_PEMU) values (:INDEXFIELD, "
                                ":DATAHORA_CRIACAO, :CUPOMMAIN_ID, :SALE_ID, :TIPO_OPERACAO, :STATUS, :NSU, "
                                ":STATUS_PEMU)"));
    q->parametro("DATAHORA_CRIACAO", criadoEm);
    q->parametro("SALE_ID", saleId.left(50));
    q->parametro("INDEXFIELD", chave);
    q->parametro("CUPOMMAIN_ID", chaveDocumento);
    q->parametro("TIPO_OPERACAO", tipoOperacao);
    q->parametro("STATUS", StatusDoStatusPemu(statusPemu));
    q->parametro("NSU", nsu.left(50));
    q->parametro("STATUS_PEMU", statusPemu);
    if (!q->execute() || !t->confirme()) {
        t->desfaca();
        return 0;
    }
    return chave;
}

bool GravePagamentoBeBlue(const PagamentoTabelaBeBlue& p) {
    if (p.saleId.trimmed().isEmpty() || !servidor()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!t->inicie()) return false;
    q->definaSQL(QStringLiteral("select INDEXFIELD from BEBLUE_TRANSACOES_MAIN where SALE_ID = :SALE_ID"));
    q->parametro("SALE_ID", p.saleId.left(50));
    if (!q->abra() || q->eof()) {
        t->desfaca();
        return false;
    }
    const int32_t main = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
    q->feche();
    q->definaSQL(QStringLiteral("update or insert into BEBLUE_TRANSACOES_PGTOS (BEBLUE_TRANSACOES_MAIN_ID, SEQ, "
                                "FORMAPG_CODPEMU, TIPO, VALOR, PAYMENT_ID, NSU, STATUS) values (:MAIN_ID, :SEQ, "
                                ":FORMAPG_CODPEMU, :TIPO, :VALOR, :PAYMENT_ID, :NSU, :STATUS) matching "
                                "(BEBLUE_TRANSACOES_MAIN_ID, SEQ)"));
    q->parametro("MAIN_ID", main);
    q->parametro("SEQ", p.seq);
    q->parametro("FORMAPG_CODPEMU", p.formaPg);
    q->parametro("TIPO", p.tipo.left(20));
    q->parametro("VALOR", p.valor);
    q->parametro("PAYMENT_ID", p.paymentId.left(50));
    q->parametro("NSU", p.nsu.left(50));
    q->parametro("STATUS", p.status.left(20));
    if (!q->execute() || !t->confirme()) {
        t->desfaca();
        return false;
    }
    return true;
}

std::optional<QList<PagamentoTabelaBeBlue>> LeiaPagamentosBeBlue(const QString& saleId) {
    if (saleId.trimmed().isEmpty() || !servidor()) return std::nullopt;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select p.SEQ, p.FORMAPG_CODPEMU, p.TIPO, p.VALOR, p.PAYMENT_ID, p.NSU, p.STATUS from "
                                "BEBLUE_TRANSACOES_PGTOS p join BEBLUE_TRANSACOES_MAIN m on m.INDEXFIELD = "
                                "p.BEBLUE_TRANSACOES_MAIN_ID where m.SALE_ID = :SALE_ID order by p.SEQ"));
    q->parametro("SALE_ID", saleId.left(50));
    if (!q->abra()) return std::nullopt;
    QList<PagamentoTabelaBeBlue> r;
    for (; !q->eof(); q->proximo()) {
        PagamentoTabelaBeBlue p;
        p.saleId = saleId;
        p.seq = q->campo(QStringLiteral("SEQ")).inteiro();
        p.formaPg = q->campo(QStringLiteral("FORMAPG_CODPEMU")).inteiro();
        p.tipo = q->campo(QStringLiteral("TIPO")).texto().trimmed();
        p.valor = q->campo(QStringLiteral("VALOR")).valor();
        p.paymentId = q->campo(QStringLiteral("PAYMENT_ID")).texto().trimmed();
        p.nsu = q->campo(QStringLiteral("NSU")).texto().trimmed();
        p.status = q->campo(QStringLiteral("STATUS")).texto().trimmed().toUpper();
        r << p;
    }
    return r;
}

bool ApaguePagamentoBeBlue(const QString& saleId, int32_t seq) {
    if (saleId.trimmed().isEmpty() || !servidor()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("delete from BEBLUE_TRANSACOES_PGTOS where SEQ = :SEQ and BEBLUE_TRANSACOES_MAIN_ID in "
                                "(select INDEXFIELD from BEBLUE_TRANSACOES_MAIN where SALE_ID = :SALE_ID)"));
    q->parametro("SEQ", seq);
    q->parametro("SALE_ID", saleId.left(50));
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
}

bool CancelePagamentosBeBlue(const QString& saleId) {
    if (saleId.trimmed().isEmpty() || !servidor()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("update BEBLUE_TRANSACOES_PGTOS set STATUS = 'CANCELLED' where BEBLUE_TRANSACOES_MAIN_ID in "
                                "(select INDEXFIELD from BEBLUE_TRANSACOES_MAIN where SALE_ID = :SALE_ID)"));
    q->parametro("SALE_ID", saleId.left(50));
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
}

bool AtualizeStatusTransacaoBeBlue(const QString& saleId, int32_t tipoOperacao, int32_t statusPemu, bool soPendente) {
    if (saleId.trimmed().isEmpty() || !servidor()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("update BEBLUE_TRANSACOES_MAIN set STATUS = :STATUS, STATUS_PEMU = :STATUS_PEMU") +
                 (tipoOperacao >= 0 ? QStringLiteral(", TIPO_OPERACAO = :TIPO_OPERACAO") : QString()) +
                 QStringLiteral(" where SALE_ID = :SALE_ID") + (soPendente ? QStringLiteral(" and STATUS_PEMU = 0") : QString()));
    q->parametro("STATUS", StatusDoStatusPemu(statusPemu));
    q->parametro("STATUS_PEMU", statusPemu);
    if (tipoOperacao >= 0) q->parametro("TIPO_OPERACAO", tipoOperacao);
    q->parametro("SALE_ID", saleId.left(50));
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
}

bool TransfiraTransacaoPendenteCupom(int32_t chaveNova, int32_t chaveAntiga, const QString& saleId) {
    if (chaveNova < 1 || chaveAntiga > 0 || saleId.trimmed().isEmpty() || !servidor()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("update BEBLUE_TRANSACOES_MAIN set CUPOMMAIN_ID = :NOVA, STATUS = 'PENDING', "
                                "STATUS_PEMU = 0 where CUPOMMAIN_ID = :ANTIGA and SALE_ID = :SALE_ID"));
    q->parametro("NOVA", chaveNova);
    q->parametro("ANTIGA", chaveAntiga);
    q->parametro("SALE_ID", saleId.left(50));
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
}
