#include "dfe/sat/tributos_sat.h"

#include "common/estado.h"
#include "coupon/ibpt.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "registry/produtos/produtos.h"

TributosAproximadosSAT SAT_TributosItem(const RegProduto& produto, Valor valorItem) {
    const TributosItem t = IBPT_CalculeTributosItem(produto, valorItem);
    return TributosAproximadosSAT{t.Total, t.Federal, t.Estadual, t.Municipal, t.Fonte};
}

TributosAproximadosSAT SAT_TributosCupom(int32_t cupom) {
    TributosAproximadosSAT soma;
    if (cupom <= 0 || !frmMain().BDServerConectado) return soma;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select PRODUTO_COD, TOTAL from CUPOM_ITENS where INDEXFIELD_CUPOM_MAIN = :CUPOM"));
    q->parametro(QStringLiteral("CUPOM"), cupom);
    if (BD().FB_OpenQuery(*q))
        for (; !q->eof(); q->proximo()) {
            RegProduto p;
            if (!ReturnProdutoMain_ByIndex(q->campo(QStringLiteral("PRODUTO_COD")).inteiro(), p)) continue;
            const TributosAproximadosSAT item = SAT_TributosItem(p, q->campo(QStringLiteral("TOTAL")).valor());
            soma.fonte = item.fonte;
            if (item.total <= Valor()) continue;
            soma.total += item.total;
            soma.federal += item.federal;
            soma.estadual += item.estadual;
            soma.municipal += item.municipal;
        }
    q->feche();
    t->confirme();
    return soma;
}

TributosAproximadosSAT SAT_TributosDoCFe(const QString& chave) {
    if (chave.size() != 44 || !frmMain().BDServerConectado) return {};
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select first 1 coalesce(INDEXFIELD_CUPOM_MAIN, INDEXFIELD_CUPOM_MAIN_TIMEOUT) as CUPOM "
                                "from DFE_MAIN where CHAVE_ACESSO = :CHAVE and MODELO = 59 order by INDEXFIELD desc"));
    q->parametro(QStringLiteral("CHAVE"), chave);
    int32_t cupom = 0;
    if (BD().FB_OpenQuery(*q) && !q->eof()) cupom = q->campo(QStringLiteral("CUPOM")).inteiro();
    q->feche();
    t->confirme();
    return SAT_TributosCupom(cupom);
}
