#include "cash/movimentos/saques_frota.h"

#include "cash/bd_caixa.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"

namespace {

QString campoSaque(const QString& t) { return DelimitadorCampos + t + DelimitadorCampos; }

}  // namespace

bool GraveSaqueFrota(const SaqueFrota& s) {
    ConsultaCaixa q;
    bool ok = q.crie();
    if (ok) {
        q.prepare(QStringList{QStringLiteral("INSERT INTO SQCORT_MAIN (TRANSACAO_NSU, CLIENTE_PEMU, CLIENTE_INDEXFIELD, COD_CAIXA, "),
                              QStringLiteral("VALOR_BRUTO, VALOR_LIQUIDO, RESPONSAVEL_PEMU) VALUES "),
                              QStringLiteral("(:TRANSACAO_NSU, :CLIENTE_PEMU, :CLIENTE_INDEXFIELD, :COD_CAIXA, "),
                              QStringLiteral(":VALOR_BRUTO, :VALOR_LIQUIDO, :RESPONSAVEL_PEMU)")}
                      .join(QString()),
                  {{"TRANSACAO_NSU", s.nsu}, {"CLIENTE_PEMU", s.clientePemu}, {"CLIENTE_INDEXFIELD", s.clienteIndex},
                   {"COD_CAIXA", s.turno}, {"VALOR_BRUTO", s.bruto}, {"VALOR_LIQUIDO", s.liquido},
                   {"RESPONSAVEL_PEMU", s.responsavelPemu}});
        ok = q.executeProtegido();
        if (!ok) frmMain().BDLog(QStringLiteral("SQCORT_MAIN: ") + q.erro(), false);
    }
    if (!ok)
        MostreErro(QString::fromUtf8("(frmVenda_ClienteFrotaID) Erro SQL na inclusão de novo registro na tabela de SAQUES!"));
    return ok;
}

void ListeSaquesFrota(int32_t turno, QStringList& linhas, Valor& totalBruto, Valor& totalLiquido) {
    linhas.clear();
    totalBruto = totalLiquido = Valor();
    ConsultaCaixa q;
    if (!q.crie()) return;
    q.prepare(QStringLiteral("SELECT * FROM SQCORT_MAIN WHERE COD_CAIXA=:C ORDER BY TRANSACAO_NSU ASC"), {{"C", turno}});
    if (!BD().FB_OpenQuery(*q)) return;
    for (; !q->eof(); q->proximo()) {
        const Valor bruto = q->campo("VALOR_BRUTO").valor(), liquido = q->campo("VALOR_LIQUIDO").valor();
        linhas << campoSaque(q->campo("COD_CAIXA").texto()) + campoSaque(q->campo("TRANSACAO_NSU").texto()) +
                      campoSaque(q->campo("CLIENTE_PEMU").texto()) + campoSaque(q->campo("CLIENTE_INDEXFIELD").texto()) +
                      campoSaque(ValorToTexto(bruto)) + campoSaque(ValorToTexto(liquido)) +
                      campoSaque(q->campo("RESPONSAVEL_PEMU").texto());
        totalBruto += bruto;
        totalLiquido += liquido;
    }
}

bool ListeSaquesFrotaDoCaixa(int32_t turno, QStringList& linhas) {
    linhas.clear();
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("SELECT TRANSACAO_NSU FROM SQCORT_MAIN WHERE COD_CAIXA=:C ORDER BY TRANSACAO_NSU ASC"), {{"C", turno}});
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo())
        linhas << QStringLiteral("\u00FE38\u00FE\u00FE") + q->campo("TRANSACAO_NSU").texto() + QStringLiteral("\u00FE");
    return true;
}
