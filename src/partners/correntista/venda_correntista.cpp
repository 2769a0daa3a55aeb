#include "partners/correntista/venda_correntista.h"

#include "common/estado.h"
#include "coupon/cancelamento_cupom.h"
#include "coupon/cupom_registros.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/frmsql.h"
#include "data/transacao.h"
#include "partners/correntista/transacoes_correntista.h"

QString& DadosCartaoDistribuidoraVenda() {
    static QString dados;
    return dados;
}

bool EhDadosCartaoDistribuidora(const QString& dados) {
    return dados.startsWith(QStringLiteral("|CARTAOVARNEL|")) || dados.startsWith(QStringLiteral("|TICKETVARNEL|"));
}

QList<ItemTransacaoCorrentista> ItensCorrentistaDoCupom(const QVector<RegCupomProduto>& itens) {
    QList<ItemTransacaoCorrentista> r;
    for (const RegCupomProduto& i : itens) {
        if (i.leia<"CANCELADO">()) continue;
        ItemTransacaoCorrentista t;
        t.sequencia = i.leia<"NUMERO_ITEM">();
        t.bicoCodigoPemu = i.leia<"BICO_CODPEMU">();
        t.tipo = i.leia<"TIPOITEM">();
        t.produtoCodigoPemu = i.leia<"PRODUTO_CODPEMU">();
        t.quantidade = i.leia<"QUANTIDADE">();
        t.vendedorCodigoPemu = i.leia<"VENDEDOR_CODPEMU">();
        t.precoUnitario = i.leia<"PRECO_VENDA">();
        t.total = i.leia<"TOTAL">();
        t.abastecimento = i.leia<"INDEXFIELD_PEMUAUT">();
        r << t;
    }
    return r;
}

DocumentoCartaoDistribuidora DocumentoFiscalCartaoDistribuidora(const RegCupom& cupom, const QString& chaveNFe) {
    DocumentoCartaoDistribuidora d;
    if (Cupom_IsNFeCF(cupom)) {
        d.modelo = 55;
        d.serie = QStringLiteral("2");
        d.chave = chaveNFe.trimmed();
        return d;
    }
    if (!Cupom_IsDFe(cupom)) return d;
    d.modelo = -cupom.leia<"NUMERO_CCF">();
    d.serie = cupom.leia<"NUMERO_SERIE_ECF">().trimmed();
    if (!BD().FB_ConexaoSERVERAtiva(false)) return d;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (TfrmSQL::DFeDoCupom(cupom.chave(), QStringLiteral("INDEXFIELD, SERIE, CHAVE_ACESSO"), *q) <= 0) return d;
    d.serie = QString::number(q->campo(QStringLiteral("SERIE")).inteiro());
    d.chave = q->campo(QStringLiteral("CHAVE_ACESSO")).texto().trimmed();
    return d;
}

void RegistreCartaoDistribuidoraAposVenda(const RegCupom& cupom, const QVector<RegCupomProduto>& itens, int32_t modelo,
                                          const QString& serie, const QString& chave) {
    if (!configCorrentista().ModuloVarnelAtivo) return;
    QString& dados = DadosCartaoDistribuidoraVenda();
    if (!dados.isEmpty() && VinculeDocumentoTransacao(modelo, serie, chave, cupom.leia<"NUMERO_COO">())) {
        GraveItensTransacao(dados, ItensCorrentistaDoCupom(itens));
        // Confirmed at the distributor, the sale can no longer be undone at the till.
        GraveMotivoNaoCancelamento(cupom.chave(), 2);
    }
    dados.clear();
    FinalizeTransacoesVarnelPendentes(false);
}
