#include "cash/movimentos/saques_frota.h"

#include "cash/bd_caixa.h"
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"

#include <QFile>

namespace {

QString campoSaque(const QString& t) { return DelimitadorCampos + t + DelimitadorCampos; }

// The row of a withdrawal, unless its NSU is already there: a noted withdrawal entered again
// never counts twice.
bool insiraSaqueFrota(const SaqueFrota& s) {
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("INSERT INTO SQCORT_MAIN (TRANSACAO_NSU, CLIENTE_PEMU, CLIENTE_INDEXFIELD, COD_CAIXA, VALOR_BRUTO, "
                             "VALOR_LIQUIDO, RESPONSAVEL_PEMU) SELECT :TRANSACAO_NSU, :CLIENTE_PEMU, :CLIENTE_INDEXFIELD, "
                             ":COD_CAIXA, :VALOR_BRUTO, :VALOR_LIQUIDO, :RESPONSAVEL_PEMU FROM RDB$DATABASE WHERE NOT EXISTS "
                             "(SELECT 1 FROM SQCORT_MAIN WHERE TRANSACAO_NSU=:NSU)"),
              {{"TRANSACAO_NSU", s.nsu}, {"CLIENTE_PEMU", s.clientePemu}, {"CLIENTE_INDEXFIELD", s.clienteIndex},
               {"COD_CAIXA", s.turno}, {"VALOR_BRUTO", s.bruto}, {"VALOR_LIQUIDO", s.liquido},
               {"RESPONSAVEL_PEMU", s.responsavelPemu}, {"NSU", s.nsu}});
    if (q.executeProtegido()) return true;
    frmMain().BDLog(QStringLiteral("SQCORT_MAIN: ") + q.erro(), false);
    return false;
}

QString linhaSaqueFrota(const SaqueFrota& s) {
    return QStringList{QString::number(s.nsu), QString::number(s.clientePemu), QString::number(s.clienteIndex), QString::number(s.turno),
                       QString::number(s.responsavelPemu), ValorToTexto4Dec(s.bruto), ValorToTexto4Dec(s.liquido)}
        .join(u';');
}

bool leiaSaqueFrota(const QString& linha, SaqueFrota& s) {
    const QStringList c = linha.split(u';');
    if (c.size() < 7) return false;
    s.nsu = c[0].toLongLong();
    s.clientePemu = c[1].toInt();
    s.clienteIndex = c[2].toInt();
    s.turno = c[3].toInt();
    s.responsavelPemu = c[4].toInt();
    s.bruto = TextoToValor4Dec(c[5]);
    s.liquido = TextoToValor4Dec(c[6]);
    return s.nsu > 0;
}

QStringList saquesNotados() {
    QStringList linhas;
    if (QFile::exists(ArquivoSaquesFrotaPendentes())) CarregueArquivoTexto(ArquivoSaquesFrotaPendentes(), linhas);
    linhas.removeAll(QString());
    return linhas;
}

bool regraveNota(const QStringList& linhas) {
    if (linhas.isEmpty()) return !QFile::exists(ArquivoSaquesFrotaPendentes()) || QFile::remove(ArquivoSaquesFrotaPendentes());
    return SubstituaArquivo(ArquivoSaquesFrotaPendentes(), Codec::paraWin1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

}  // namespace

QString ArquivoSaquesFrotaPendentes() { return caminho(frmMain().PastaPDV, QStringLiteral("SAQUES_FROTA_PENDENTES.TXT")); }

bool GraveSaqueFrota(const SaqueFrota& s) {
    // The back office has the withdrawal: it is noted before the row, so that a row that could
    // not be written is entered later and the closing never misses it.
    // On the disk before the row is tried: when the row fails it is the only record of the cash paid.
    const QString linha = linhaSaqueFrota(s);
    if (!anexeLinhaSincronizada(ArquivoSaquesFrotaPendentes(), linha))
        frmMain().SystemLog(QStringLiteral("Erro em disco ao anotar o saque de frota NSU ") + QString::number(s.nsu) +
                            QStringLiteral(" em ") + ArquivoSaquesFrotaPendentes());
    if (!insiraSaqueFrota(s)) {
        MostreErro(QString::fromUtf8("(frmVenda_ClienteFrotaID) Erro SQL na inclusão de novo registro na tabela de SAQUES!"));
        return false;
    }
    QStringList notados = saquesNotados();
    notados.removeAll(linha);
    regraveNota(notados);
    return true;
}

bool RegistreSaquesFrotaPendentes(int32_t turno) {
    const QStringList notados = saquesNotados();
    if (notados.isEmpty()) return true;
    QStringList restantes;
    bool turnoEmDia = true;
    for (const QString& l : notados) {
        SaqueFrota s;
        if (!leiaSaqueFrota(l, s)) continue;
        if (insiraSaqueFrota(s)) continue;
        restantes << l;
        if (turno <= 0 || s.turno == turno) turnoEmDia = false;
    }
    regraveNota(restantes);
    return turnoEmDia;
}

void ListeSaquesFrota(int32_t turno, QStringList& linhas, Valor& totalBruto, Valor& totalLiquido) {
    RegistreSaquesFrotaPendentes(turno);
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
    RegistreSaquesFrotaPendentes(turno);
    linhas.clear();
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("SELECT TRANSACAO_NSU FROM SQCORT_MAIN WHERE COD_CAIXA=:C ORDER BY TRANSACAO_NSU ASC"), {{"C", turno}});
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo())
        linhas << QStringLiteral("\u00FE38\u00FE\u00FE") + q->campo("TRANSACAO_NSU").texto() + QStringLiteral("\u00FE");
    return true;
}
