#include "dfe/fila/numeracao_dfe.h"

#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/dfe_main.h"

#include <QList>

namespace {

void (*g_passoNumeracao)() = nullptr;

struct NumeroLivreDFe {
    int32_t id = 0;
    int32_t numero = 0;
    // Requested today: the day of the database server's clock, which stamped the request.
    bool doDia = false;
};

// Runs one changing statement in its own committed transaction; the rows it changed, -1 when
// it failed (rolled back).
int executeContandoNumeracao(Consulta& q, Transacao& t) {
    if (!t.ativa() && !t.inicie()) return -1;
    if (!q.execute()) {
        t.desfaca();
        return -1;
    }
    const int n = q.linhasAfetadas();
    q.feche();
    if (!t.confirme()) return -1;
    return n;
}

// No row of the series holds a number above row m's unless the authority answered it was not
// used (902, 911): one still waiting for its answer may turn out authorised. With the series'
// generator, every number it gave above m's is on such a row: one another spooler has just drawn
// and not yet written counts as in use.
QString semNumeroAcimaEmUso(const QString& gerador) {
    QString condicao = QStringLiteral(
        " and not exists (select 1 from DFE_MAIN e where e.MODELO = m.MODELO and e.SERIE = m.SERIE "
        "and e.NUMERONF > m.NUMERONF and e.STATUS not in (902, 911))");
    if (!gerador.isEmpty())
        condicao += QStringLiteral(" and (select count(distinct e.NUMERONF) from DFE_MAIN e where e.MODELO = m.MODELO "
                                   "and e.SERIE = m.SERIE and e.NUMERONF > m.NUMERONF and e.NUMERONF <= gen_id(%1, 0)) "
                                   ">= gen_id(%1, 0) - m.NUMERONF")
                        .arg(gerador);
    return condicao;
}

// The series' generator when it exists (its name is made of fixed text and digits); empty when
// it was never created, and nothing was drawn from it.
QString geradorExistente(const QString& nome) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const bool existe = BD().FB_GeneratorExiste(*q, nome) && !q->eof();
    q->feche();
    t->confirme();
    return existe ? nome : QString();
}

// A row at 902 or 911 goes to a new status only while it still is at 902 or 911: another
// spooler's pass, the number-gap thread voiding it, or the same number claimed a moment earlier,
// must not take it twice. With `documento`, that row gets the number in the same transaction: a
// number taken over is never free and unheld in between.
bool mudeStatusNumeroLivre(int32_t id, int status, int32_t documento = 0, int32_t numero = 0,
                           const QString& gerador = {}) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!t->ativa() && !t->inicie()) return false;
    // A claim checks, in its own statement, that no higher number of the series is in use: one
    // another spooler drew a moment ago counts too.
    q->definaSQL(QStringLiteral("update DFE_MAIN m set m.STATUS = :STATUS where m.INDEXFIELD = :INDEXFIELD "
                                "and m.STATUS in (902, 911)") +
                 (status == StatusDFe::RejeitadoConsumida ? semNumeroAcimaEmUso(gerador) : QString()));
    q->parametro(QStringLiteral("STATUS"), status);
    q->parametro(QStringLiteral("INDEXFIELD"), id);
    bool mudou = q->execute() && q->linhasAfetadas() == 1;
    q->feche();
    if (mudou && documento > 0) {
        q->definaSQL(QStringLiteral("update DFE_MAIN set NUMERONF = :NUMERONF where INDEXFIELD = :INDEXFIELD "
                                    "and (NUMERONF is null or NUMERONF <= 0)"));
        q->parametro(QStringLiteral("NUMERONF"), numero);
        q->parametro(QStringLiteral("INDEXFIELD"), documento);
        mudou = q->execute() && q->linhasAfetadas() == 1;
        q->feche();
    }
    if (!mudou) {
        t->desfaca();
        return false;
    }
    mudou = t->confirme();
    if (mudou)
        DFe_GraveLogDebug(id, QStringLiteral("(DFe_Spooler_ReturnNumeroNF) [PDV] STATUS foi alterado para ") +
                                  QString::number(status));
    return mudou;
}

}  // namespace

void instalePassoNumeracaoDFe(void (*passo)()) { g_passoNumeracao = passo; }

QString DFe_NomeGeradorNumeroNF(int tipo, int32_t serie) {
    const QString s = QStringLiteral("%1").arg(serie, 3, 10, QLatin1Char('0')).left(3);
    if (tipo == TipoDFe::NFe) return QStringLiteral("DFE_NUMERONF_NFE_") + s + QStringLiteral("_G2");
    if (tipo == TipoDFe::NFCe) return QStringLiteral("DFE_NUMERONF_") + s + QStringLiteral("_G2");
    return {};
}

int32_t DFe_CrieGeradorNumeroNF(Consulta& q, Transacao& t, const QString& nome) {
    if (nome.isEmpty()) return 0;
    const bool existe = BD().FB_GeneratorExiste(q, nome) && !q.eof();
    q.feche();
    if (!existe && !BD().FB_EXECSQLPROTECTED({QStringLiteral("CREATE GENERATOR ") + nome}, q, t)) {
        // Two spoolers may create it at once: the one that lost finds it made by the other.
        const bool feito = BD().FB_GeneratorExiste(q, nome) && !q.eof();
        q.feche();
        if (!feito) return 0;
    }
    return BD().FB_ProximoGenID(q, nome);
}

int32_t DFe_Spooler_ReturnNumeroNF(int tipo, const QString& spooler, int32_t serie, int32_t documento) {
    const QString gerador = DFe_NomeGeradorNumeroNF(tipo, serie);
    if (gerador.isEmpty()) return 0;

    QList<NumeroLivreDFe> livres;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        // A number another row of the series still holds (sent, issued, timed out, voided) may
        // have reached the authority: it is not free, whatever this row says. Nor is one the
        // number-gap thread has taken for its voiding. (One below a number in use is refused by
        // the claim: an earlier day's row still goes to 901.)
        q->definaSQL(QStringLiteral(
            "select m.INDEXFIELD, m.NUMERONF, iif(cast(m.SOLICITACAO_DATAHORA as date) = current_date, 1, 0) as DO_DIA "
            "from DFE_MAIN m "
            "where m.STATUS in (902, 911) and m.MODELO = :MODELO and m.SERIE = :SERIE "
            "and m.NOME_SPOOLER = :NOME_SPOOLER and m.NUMERONF > 0 "
            "and not exists (select 1 from DFE_MAIN o where o.MODELO = m.MODELO and o.SERIE = m.SERIE "
            "and o.NUMERONF = m.NUMERONF and o.INDEXFIELD <> m.INDEXFIELD "
            "and o.STATUS not in (902, 911, 903, 904)) "
            "and not exists (select 1 from DFE_QUEBRA_SEQ b where m.MODELO = 65 and b.SERIE = m.SERIE "
            "and b.NUMERO = m.NUMERONF) "
            "order by m.NUMERONF"));
        q->parametro(QStringLiteral("MODELO"), DFe_ModeloDoTipo(tipo));
        q->parametro(QStringLiteral("SERIE"), serie);
        q->parametro(QStringLiteral("NOME_SPOOLER"), spooler);
        if (BD().FB_OpenQuery(*q))
            for (; !q->eof(); q->proximo())
                livres << NumeroLivreDFe{q->campo(QStringLiteral("INDEXFIELD")).inteiro(),
                                         q->campo(QStringLiteral("NUMERONF")).inteiro(),
                                         q->campo(QStringLiteral("DO_DIA")).inteiro() == 1};
        q->feche();
        t->confirme();
    }
    if (g_passoNumeracao) g_passoNumeracao();

    const QString existente = livres.isEmpty() ? QString() : geradorExistente(gerador);
    for (const NumeroLivreDFe& l : livres) {
        if (!l.doDia) {
            mudeStatusNumeroLivre(l.id, StatusDFe::TimeOut);
            continue;
        }
        if (mudeStatusNumeroLivre(l.id, StatusDFe::RejeitadoConsumida, documento, l.numero, existente)) return l.numero;
    }
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const int32_t numero = DFe_CrieGeradorNumeroNF(*q, *t, gerador);
    q->feche();
    t->confirme();
    return numero;
}

int32_t DFe_Spooler_NumereDocumento(int32_t id) {
    DadosDFe d;
    if (!DFe_RetorneDados(id, d)) return 0;
    if (d.NUMERONF > 0) return d.NUMERONF;
    const int32_t numero = DFe_Spooler_ReturnNumeroNF(d.tipo(), d.NOME_SPOOLER, d.SERIE, id);
    if (numero <= 0) return 0;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    // Only a row still without a number takes it: a pass that numbered it meanwhile wins.
    q->definaSQL(QStringLiteral("update DFE_MAIN set NUMERONF = :NUMERONF where INDEXFIELD = :INDEXFIELD "
                                "and (NUMERONF is null or NUMERONF <= 0)"));
    q->parametro(QStringLiteral("NUMERONF"), numero);
    q->parametro(QStringLiteral("INDEXFIELD"), id);
    const int n = executeContandoNumeracao(*q, *t);
    DFe_GraveLogDebug(id, QStringLiteral("(DFe_Spooler_NumereDocumento) NUMERONF = ") + QString::number(numero));
    if (n == 1) return numero;
    DFe_RetorneDados(id, d);
    return d.NUMERONF;
}

QString DFe_CalculeDigitoVerificador(const QString& digitos) {
    int soma = 0, peso = 2;
    for (int i = digitos.size() - 1; i >= 0; --i) {
        soma += digitos.at(i).digitValue() > 0 ? digitos.at(i).digitValue() * peso : 0;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return QString::number(r < 2 ? 0 : 11 - r);
}
