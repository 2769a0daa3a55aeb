#include "food/extrato_conta.h"

#include "common/valores.h"
#include "customers/fichas/fichas_consumo.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <QList>

namespace {

struct LinhaExtrato {
    int32_t codigo = 0;
    QString descricao;
    Valor preco, quantidade, valor;
};

}  // namespace

int64_t MonteExtratoConta(const QString& identificacao, QStringList& linhas, bool consolidado) {
    linhas.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    if (!ConsulteFichaAberta(identificacao, *q)) return 0;
    const int64_t chave = q->campo(QStringLiteral("INDEXFIELD")).inteiro64();
    const Valor total = q->campo(QStringLiteral("VALOR_TOTAL")).valor();
    if (!AbraItensAtivosFicha(*q, chave)) return 0;
    QList<LinhaExtrato> itens;
    for (; !q->eof(); q->proximo()) {
        LinhaExtrato l;
        l.codigo = q->campo(QStringLiteral("CODIGO_ITEM")).inteiro();
        l.descricao = q->campo(QStringLiteral("DESCRICAO_ITEM")).texto().trimmed();
        l.preco = q->campo(QStringLiteral("PRECO_UNITARIO")).valor();
        l.quantidade = q->campo(QStringLiteral("QUANTIDADE")).valor();
        l.valor = q->campo(QStringLiteral("VALOR_ITEM")).valor();
        bool somado = false;
        if (consolidado)
            for (LinhaExtrato& j : itens)
                if (j.codigo == l.codigo && j.descricao == l.descricao && j.preco == l.preco) {
                    j.quantidade += l.quantidade;
                    j.valor += l.valor;
                    somado = true;
                    break;
                }
        if (!somado) itens << l;
    }
    linhas << (consolidado ? QStringLiteral("CONFERÊNCIA DE CONTA (CONSOLIDADA)") : QStringLiteral("CONFERÊNCIA DE CONTA"))
           << QStringLiteral("CONTA: ") + identificacao.trimmed() << QString();
    for (const LinhaExtrato& l : itens)
        linhas << l.descricao << QStringLiteral("   %1 x %2 = %3")
                                    .arg(ValorToTexto3Dec(l.quantidade), ValorToTexto(l.preco), ValorToTexto(l.valor));
    linhas << QString() << QStringLiteral("TOTAL R$ ") + ValorToTextoMilhar(2, total);
    return chave;
}

bool RegistreConferenciaImpressa(int64_t conta) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("update DOCAUX_MAIN set FOOD_CONFERENCIA_MESA_IMPRESSA='T' where TIPO='0' and INDEXFIELD=:INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), conta);
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
}
