#include "pumps/venda_abastecimentos.h"

#include "common/campos.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/abastecimentos_vendidos.h"
#include "data/bd.h"
#include "data/bdaut.h"

namespace {

bool consultaAut(ConsultaPtr& q, TransacaoPtr& t) {
    if (!frmMain().BDAutConectado) return false;
    BD().FB_CriarQueryConexao(BD().FB_ConexaoAUTDaThread(), q, t);
    return true;
}

int32_t marca() { return frmMain().NumeroPDV + TBDAut::BaseMarcacao; }

QList<int32_t> ids(const QString& lista) {
    QStringList campos;
    SepareCampos(DelimitadorCampos, lista, campos);
    QList<int32_t> r;
    for (const QString& c : campos)
        if (const int32_t id = c.trimmed().toInt(); id > 0) r << id;
    return r;
}

}  // namespace

int32_t ReserveParaEstePDV(int32_t id) {
    TBDAut& aut = TBDAut::instancia();
    const int32_t pdv = frmMain().NumeroPDV;
    for (int tentativa = 0; tentativa < 20; ++tentativa) {
        const int32_t r = aut.SelecionarAbastecimento(id, pdv);
        if (r != 0) return r;
        // Lost to another change: the holder once it is committed.
        if (const int32_t dono = aut.PDVSelecaoAbastecimento(id); dono > 0) return dono;
        AguardeMilissegundos(10);
    }
    return 0;
}

QString AvisoAbastecimentoIndisponivel(int32_t dono) {
    if (dono == marca())
        return QStringLiteral("ATENÇÃO\rEste abastecimento já está na venda deste PDV e não poderá ser escolhido novamente.");
    return QStringLiteral("ATENÇÃO\rEste abastecimento foi utilizado por outro PDV através da rede e não está mais diponível.");
}

int32_t MarqueAbastecimentoReservado(int32_t id) {
    ConsultaPtr q;
    TransacaoPtr t;
    if (!consultaAut(q, t)) return 0;
    t->EsperaBloqueio = false;  // a till that loses the race learns it at once
    const int32_t pdv = frmMain().NumeroPDV;
    q->definaSQL({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = :MARCA"),
                  QStringLiteral("where INDEXFIELD = :ID and DELETED <> 'T' and (PDV_SELECAO = :PDV or PDV_SELECAO = :MARCA)")});
    q->parametro(QStringLiteral("MARCA"), marca());
    q->parametro(QStringLiteral("ID"), id);
    q->parametro(QStringLiteral("PDV"), pdv);
    if (BD().FB_ExecQueryProtegidoSilencioso(*q, *t) && q->linhasAfetadas() == 1) {
        TBDAut::instancia().RegistrarAlteracao();
        return marca();
    }
    // Who holds it now; a settled or missing fueling has no holder to name.
    ConsultaPtr l;
    TransacaoPtr tl;
    if (!consultaAut(l, tl)) return 0;
    l->definaSQL(QStringLiteral("select PDV_SELECAO, DELETED from ABASTECIMENTOS where INDEXFIELD = :ID"));
    l->parametro(QStringLiteral("ID"), id);
    if (!BD().FB_OpenQuery(*l) || l->eof() || l->campo(QStringLiteral("DELETED")).texto() == QLatin1String("T")) return 0;
    const int32_t dono = l->campo(QStringLiteral("PDV_SELECAO")).inteiro();
    return dono > 0 && dono != pdv ? dono : 0;
}

bool DesmarqueAbastecimento(int32_t id) {
    ConsultaPtr q;
    TransacaoPtr t;
    if (!consultaAut(q, t)) return false;
    q->definaSQL({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = :PDV"),
                  QStringLiteral("where INDEXFIELD = :ID and DELETED <> 'T' and PDV_SELECAO = :MARCA")});
    q->parametro(QStringLiteral("PDV"), frmMain().NumeroPDV);
    q->parametro(QStringLiteral("ID"), id);
    q->parametro(QStringLiteral("MARCA"), marca());
    if (!BD().FB_EXECSQLPROTECTED_Query(*q, *t) || q->linhasAfetadas() != 1) return false;
    TBDAut::instancia().RegistrarAlteracao();
    return true;
}

bool LiquideAbastecimentosCupom(int32_t cupom, const QString& idsDoCupom) {
    TBDAut& aut = TBDAut::instancia();
    const QList<int32_t> doCupom = ids(idsDoCupom);
    if (doCupom.isEmpty()) return true;
    ConsultaPtr q;
    TransacaoPtr t;
    if (!consultaAut(q, t)) return false;
    // Only the coupon's own fuelings that this till marked for it: another mark of this till (a
    // crash's leftover) is not this coupon's sale and waits for the start's recovery; one this
    // coupon settled before (a closing finished by the recovery) is not settled again.
    q->definaSQL(QStringLiteral("select DELETED, PDV_SELECAO from ABASTECIMENTOS where INDEXFIELD = :ID"));
    QString pendentes;
    for (const int32_t id : doCupom) {
        q->parametro(QStringLiteral("ID"), id);
        if (!BD().FB_OpenQuery(*q)) return false;
        if (!q->eof() && q->campo(QStringLiteral("DELETED")).texto() != QLatin1String("T") &&
            q->campo(QStringLiteral("PDV_SELECAO")).inteiro() == marca())
            pendentes += DelimitadorCampos + QString::number(id) + DelimitadorCampos;
        q->feche();
    }
    t->confirme();
    if (!pendentes.isEmpty() && !aut.RealizeBaixaAbastecimentos(true, pendentes, cupom)) return false;
    // Every fueling of the coupon must now be settled with it: one that is not was never
    // marked for it (the item was registered without its mark) and is reported.
    if (!consultaAut(q, t)) return false;
    q->definaSQL(QStringLiteral(
        "select DELETED, CODIGO_CUPOM_BAIXA, CHAVE_ABASTECIMENTO from ABASTECIMENTOS where INDEXFIELD = :ID"));
    bool todos = true;
    for (const int32_t id : doCupom) {
        q->parametro(QStringLiteral("ID"), id);
        // A fueling the automation already moved to its history was settled.
        if (!BD().FB_OpenQuery(*q)) return false;
        if (!q->eof() && (q->campo(QStringLiteral("DELETED")).texto() != QLatin1String("T") ||
                          q->campo(QStringLiteral("CODIGO_CUPOM_BAIXA")).inteiro() != cupom)) {
            frmMain().CaixaLog(0, QStringLiteral("ERRO: abastecimento código BD ") + QString::number(id) +
                                      QStringLiteral(" do cupom fiscal código BD ") + QString::number(cupom) +
                                      QStringLiteral(" não foi baixado com o cupom"));
            todos = false;
        } else if (!q->eof()) {
            // Stored and settled: the list never shows it again, whatever the automation does.
            abastecimentosVendidos().AdicioneAbastecimentoVendido(
                Valor::deInteiro(q->campo(QStringLiteral("CHAVE_ABASTECIMENTO")).valor().parteInteira()));
        }
        q->feche();
    }
    return todos;
}

int RecupereAbastecimentosMarcados(bool documentoAberto) {
    ConsultaPtr q;
    TransacaoPtr t;
    if (!consultaAut(q, t)) return -1;
    q->definaSQL(QStringLiteral("select INDEXFIELD from ABASTECIMENTOS where PDV_SELECAO = :MARCA and DELETED <> 'T'"));
    q->parametro(QStringLiteral("MARCA"), marca());
    if (!BD().FB_OpenQuery(*q)) return -1;
    QList<int32_t> marcados;
    for (; !q->eof(); q->proximo()) marcados << q->campo(QStringLiteral("INDEXFIELD")).inteiro();
    q->feche();
    t->confirme();
    if (marcados.isEmpty()) return 0;

    ConsultaPtr s;
    TransacaoPtr ts;
    BD().FB_CriarQueryServer(s, ts);
    s->definaSQL({QStringLiteral("select CUPOM_MAIN.INDEXFIELD from CUPOM_ITENS, CUPOM_MAIN"),
                  QStringLiteral("where CUPOM_ITENS.INDEXFIELD_PEMUAUT = :ID and CUPOM_ITENS.CANCELADO = 'F'"),
                  QStringLiteral("and CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN = CUPOM_MAIN.INDEXFIELD"),
                  QStringLiteral("and CUPOM_MAIN.CANCELADO <> 'T' and CUPOM_MAIN.IDCOPIA = :PDV"),
                  QStringLiteral("order by CUPOM_MAIN.INDEXFIELD desc")});
    int liquidados = 0;
    TBDAut& aut = TBDAut::instancia();
    for (const int32_t id : marcados) {
        s->parametro(QStringLiteral("ID"), id);
        s->parametro(QStringLiteral("PDV"), frmMain().NumeroPDV);
        if (!BD().FB_OpenQuery(*s)) return -1;
        const int32_t cupom = s->eof() ? 0 : s->campo(QStringLiteral("INDEXFIELD")).inteiro();
        s->feche();
        const QString envolto = DelimitadorCampos + QString::number(id) + DelimitadorCampos;
        if (cupom > 0) {
            if (aut.RealizeBaixaAbastecimentos(true, envolto, cupom)) ++liquidados;
            frmMain().CaixaLog(0, QStringLiteral("Abastecimento código BD ") + QString::number(id) +
                                      QStringLiteral(" do cupom fiscal código BD ") + QString::number(cupom) +
                                      QStringLiteral(" baixado ao iniciar"));
        } else if (!documentoAberto) {
            // In no document: it was never sold, it is free again.
            ConsultaPtr u;
            TransacaoPtr tu;
            if (!consultaAut(u, tu)) return -1;
            u->definaSQL(QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 0 where INDEXFIELD = :ID and "
                                        "PDV_SELECAO = :MARCA and DELETED <> 'T'"));
            u->parametro(QStringLiteral("ID"), id);
            u->parametro(QStringLiteral("MARCA"), marca());
            BD().FB_EXECSQLPROTECTED_Query(*u, *tu);
        }
    }
    aut.RegistrarAlteracao();
    return liquidados;
}

