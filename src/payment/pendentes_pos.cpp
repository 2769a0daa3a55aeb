#include "payment/pendentes_pos.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "common/opcoes_retaguarda.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "registry/formas/formas_pagamento.h"

namespace {

QString opcaoPendentes(const QStringList& linhas, const QString& chave) {
    for (const QString& l : linhas)
        if (l.startsWith(chave, Qt::CaseInsensitive)) return l.mid(chave.size()).trimmed();
    return {};
}

int32_t formaPeloCodigoPemu(int32_t codigo) {
    RegFormaPagamento f;
    return codigo > 0 && ReturnFormaPagamento_ByCodigoPemu(codigo, f) ? f.chave() : 0;
}

QString valorPendente(Valor v) { return v > Valor() ? ValorToTextoMilhar(2, v) : QStringLiteral("-"); }

}  // namespace

OpcoesPendentesPOS LeiaOpcoesPendentesPOS(const QStringList& opcoesGerais) {
    OpcoesPendentesPOS o;
    bool ok = false;
    const int32_t debito = opcaoPendentes(opcoesGerais, QStringLiteral("VERUZID_PGTOCUPOM_DEBITO=")).toInt(&ok);
    o.debitoPemu = ok && debito > 0 ? debito : 0;
    const int32_t credito = opcaoPendentes(opcoesGerais, QStringLiteral("VERUZID_PGTOCUPOM_CREDITO=")).toInt(&ok);
    o.creditoPemu = ok && credito > 0 ? credito : 0;
    o.semPagamentoDirecionado =
        opcaoPendentes(opcoesGerais, QStringLiteral("VERUZID_DESABILITAR_TELA_PAGAMENTO_DIRECIONADO=")) == u"T";
    return o;
}

OpcoesPendentesPOS CarregueOpcoesPendentesPOS() {
    const QStringList linhas = LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU"));
    return LeiaOpcoesPendentesPOS(linhas);
}

FormasPendentesPOS FormasDosPendentesPOS(const OpcoesPendentesPOS& opcoes) {
    return {formaPeloCodigoPemu(opcoes.debitoPemu), formaPeloCodigoPemu(opcoes.creditoPemu)};
}

bool CupomTemPagamentoPOS(const RegCupom& cabecalho, const FormasPendentesPOS& formas) {
    for (int k = 0; k < 4; ++k) {
        const int32_t forma = cabecalho.leia<"FORMAPG_COD">(k);
        if (forma > 0 && (forma == formas.debito || forma == formas.credito)) return true;
    }
    return false;
}

bool RegistrePagamentoPendentePOS(int32_t cupom, int32_t caixa) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("UPDATE OR INSERT INTO VERUZID_PGCF_PEND (INDEXFIELD, COD_CAIXA) VALUES (:K, :C) "
                                "MATCHING (INDEXFIELD)"));
    q->parametro("K", cupom);
    q->parametro("C", caixa);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t);
}

bool ExcluaPagamentoPendentePOS(int32_t cupom) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("DELETE FROM VERUZID_PGCF_PEND WHERE INDEXFIELD = :K"));
    q->parametro("K", cupom);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t) && q->linhasAfetadas() > 0;
}

bool RegistreCupomPendentePOS(const RegCupom& cabecalho) {
    return RegistreCupomPendentePOS(CarregueOpcoesPendentesPOS(), cabecalho);
}

bool RegistreCupomPendentePOS(const OpcoesPendentesPOS& o, const RegCupom& cabecalho) {
    if (!o.ativa()) return false;
    if (!CupomTemPagamentoPOS(cabecalho, FormasDosPendentesPOS(o))) return false;
    if (RegistrePagamentoPendentePOS(cabecalho.chave(), cabecalho.leia<"COD_CAIXA">())) return true;
    frmMain().SystemLog(QStringLiteral("Cupom ") + QString::number(cabecalho.chave()) +
                        QStringLiteral(" não registrado como pendente de pagamento no POS."));
    return false;
}

void PainelPendentesPOS::selecione(int linha) {
    if (linha >= 0 && linha < linhas_.size()) selecionada_ = linha;
}

void PainelPendentesPOS::limpe() {
    linhas_ = {QStringList(Colunas)};
    selecionada_ = 0;
    visivel_ = false;
}

void PainelPendentesPOS::AtualizePainelCuponsPendentesPOS(int32_t caixa) {
    if (opcoes_.semPagamentoDirecionado) return;
    if (!purgado_) {
        // Once a run: the coupons of shifts closed since are no longer waited for.
        purgado_ = true;
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("DELETE FROM VERUZID_PGCF_PEND WHERE COD_CAIXA IN "
                                    "(SELECT INDEXFIELD FROM CAIXAS_TOTAL WHERE DATA_FECHAMENTO <> 0)"));
        BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
    }
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral(
        "SELECT M.INDEXFIELD, M.COD_CAIXA, M.DATA, M.HORA, M.NUMERO_COO, M.TOTAL, "
        "SUM(CASE WHEN P.FORMAPG_CODPEMU = :D THEN P.VALOR ELSE 0 END) AS DEBITO, "
        "SUM(CASE WHEN P.FORMAPG_CODPEMU = :C THEN P.VALOR ELSE 0 END) AS CREDITO "
        "FROM CUPOM_MAIN M JOIN CUPOM_PGTO P ON M.INDEXFIELD = P.INDEXFIELD_CUPOM_MAIN "
        "JOIN VERUZID_PGCF_PEND V ON M.INDEXFIELD = V.INDEXFIELD WHERE M.CANCELADO = 'F' "
        "GROUP BY M.INDEXFIELD, M.COD_CAIXA, M.DATA, M.HORA, M.NUMERO_COO, M.TOTAL ORDER BY 1 DESC"));
    q->parametro("D", opcoes_.debitoPemu);
    q->parametro("C", opcoes_.creditoPemu);
    if (!q->abra() || q->eof()) return limpe();
    const QString chaveSelecionada = linhas_.value(selecionada_).value(5);
    QList<QStringList> novas;
    Valor debitos, creditos, totais;
    for (; !q->eof(); q->proximo()) {
        if (q->campo(QStringLiteral("COD_CAIXA")).inteiro() != caixa) continue;
        const Valor debito = q->campo(QStringLiteral("DEBITO")).valor(), credito = q->campo(QStringLiteral("CREDITO")).valor(),
                    total = q->campo(QStringLiteral("TOTAL")).valor();
        novas << QStringList{QString::number(q->campo(QStringLiteral("NUMERO_COO")).inteiro()),
                             DiaSerialToData(q->campo(QStringLiteral("DATA")).inteiro()) + u' ' +
                                 MinutosToHora(q->campo(QStringLiteral("HORA")).inteiro()).left(5),
                             valorPendente(debito), valorPendente(credito), ValorToTextoMilhar(2, total),
                             QString::number(q->campo(QStringLiteral("INDEXFIELD")).inteiro())};
        debitos += debito;
        creditos += credito;
        totais += total;
    }
    if (novas.isEmpty()) return limpe();
    if (novas.size() > 1)
        novas << QStringList{QStringLiteral("TOTAL"), QString::number(novas.size()) + QStringLiteral(" CUPONS"),
                             valorPendente(debitos), valorPendente(creditos), ValorToTextoMilhar(2, totais), QString()};
    linhas_ = novas;
    selecionada_ = 0;
    for (int i = 0; i < linhas_.size(); ++i)
        if (!chaveSelecionada.isEmpty() && linhas_[i].value(5) == chaveSelecionada) selecionada_ = i;
    visivel_ = true;
}

void PainelPendentesPOS::pnPOSPEMU_PGCF_ListaExit(int32_t caixa) {
    expandido_ = false;
    AtualizePainelCuponsPendentesPOS(caixa);
}

void PainelPendentesPOS::pnPOSPEMU_PGCF_ListaKeyPress_Enter(int32_t caixa) {
    const QStringList linha = linhas_.value(selecionada_);
    bool ok = false;
    const int32_t cupom = linha.value(5).toInt(&ok);
    if (!ok || cupom <= 0) return;
    if (MostreDialogoMensagem(QStringLiteral("QUITAÇÃO"),
                              QStringLiteral("Confirma o recebimento do(s) comprovante(s) de pagamento para o cupom nº ") +
                                  linha.value(0) + u'?',
                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
        return;
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QStringLiteral("Registrando quitação, aguarde..."));
    if (!ExcluaPagamentoPendentePOS(cupom))
        e.SystemLog(QStringLiteral("Quitação do cupom ") + QString::number(cupom) + QStringLiteral(" não registrada."));
    AtualizePainelCuponsPendentesPOS(caixa);
    e.ProcessandoFechar();
}
