#include "food/limpeza_contas.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "data/bd.h"
#include "data/transacao.h"

#include <QList>

namespace {

constexpr int ContasPorPassada = 500;
constexpr int ContasPorTransacao = 300;

void log(const QString& texto) { frmMain().SystemLog(QStringLiteral("GARBAGECOLLECTOR_DOCAUX - ") + texto); }

// One transaction: the accounts' items, payments and headers; false after its rollback.
bool exclua(const QList<int64_t>& chaves) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!t->inicie()) return false;
    const char* const comandos[] = {"delete from DOCAUX_ITENS where INDEXFIELD = :CHAVE",
                                    "delete from DOCAUX_PGTO where DOCAUX_MAIN_ID = :CHAVE",
                                    "delete from DOCAUX_MAIN where INDEXFIELD = :CHAVE"};
    for (const int64_t chave : chaves)
        for (const char* sql : comandos) {
            q->definaSQL(QString::fromLatin1(sql));
            q->parametro(QStringLiteral("CHAVE"), chave);
            if (!q->execute()) {
                t->desfaca();
                return false;
            }
        }
    if (t->confirme()) return true;
    t->desfaca();
    return false;
}

}  // namespace

void GARBAGECOLLECTOR_DOCAUX() {
    const QString hoje = ReturnDataAtual();
    const Valor limite = DataHoraToSegundos(SubtraiaDiasData(hoje, 30), ReturnHoraAtual());
    for (;;) {
        log(QStringLiteral("INICIANDO"));
        QList<int64_t> chaves;
        {
            ConsultaPtr q;
            TransacaoPtr t;
            BD().FB_CriarQueryServer(q, t);
            t->SomenteLeitura = true;
            q->definaSQL(QStringList{QStringLiteral("select first %1 INDEXFIELD").arg(ContasPorPassada),
                                     QStringLiteral("from DOCAUX_MAIN "), QStringLiteral("where TIPO = '0'"),
                                     QStringLiteral("  and DATAHORA_ABERTURA < :DATAHORA_ABERTURA"),
                                     QStringLiteral("  and (DATAHORA_FECHAMENTO <> 0 or STATUS > 0)")});
            q->parametro(QStringLiteral("DATAHORA_ABERTURA"), limite);
            if (!BD().FB_OpenQuery(*q)) return;
            for (; !q->eof(); q->proximo()) chaves << q->campo(QStringLiteral("INDEXFIELD")).inteiro64();
            q->feche();
        }
        if (chaves.isEmpty()) return;
        log(QStringLiteral("EXCLUINDO REGISTROS"));
        log(QStringLiteral("INDEXFIELD INICIAL: ") + QString::number(chaves.first()));
        log(QStringLiteral("INDEXFIELD FINAL:   ") + QString::number(chaves.last()));
        for (qsizetype i = 0; i < chaves.size(); i += ContasPorTransacao)
            if (!exclua(chaves.mid(i, ContasPorTransacao))) {
                log(QStringLiteral("ROOLBACK"));
                return;
            }
    }
}

bool ContasDoCupom(int64_t cupom, Consulta& consulta) {
    consulta.feche();
    consulta.definaSQL(QStringList{QStringLiteral("select INDEXFIELD, FOOD_MESACOMANDA_ID, FOOD_QDE_PESSOAS, FOOD_SESSAO_ID, "
                                                  "DATAHORA_ABERTURA, "),
                                   QStringLiteral("FOOD_CONFERENCIA_MESA_IMPRESSA, DATAHORA_FECHAMENTO "),
                                   QStringLiteral("from DOCAUX_MAIN where INDEXFIELD_CUPOM=:INDEXFIELD_CUPOM"),
                                   QStringLiteral("order by INDEXFIELD asc")});
    consulta.parametro(QStringLiteral("INDEXFIELD_CUPOM"), cupom);
    return BD().FB_OpenQuery(consulta) && !consulta.eof();
}
